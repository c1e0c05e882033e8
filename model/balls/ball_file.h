// Reading a package's ball map from the two files designers have: the
// program's own map format and a vendor's pin table.
//
// The map format:
//   balls
//   pitch 0.8 mm        optional header lines, in any order, each once:
//   pad 0.4 mm          pitch, pad, track, space (mm or um), interval K,
//   interval 5          tracks T, layers N or layers auto
//   oog..
//   o.go.               one row of balls per line, top row first: o a
//                       signal ball, g a ball that needs no route, . none
// Blank lines and lines starting with # are skipped; every row has the same
// length. Lengths are read exactly into whole nanometres.
//
// A pin table: comma, semicolon or tab separated values, a header row that
// names a ball column (Pin, Ball, Pin Number, Ball Number, Location) and a
// name column (Pin Name, Name, Signal, Net), then one ball per row ("A1",
// "AA12"). The array runs from A1 to the last row and column named.
//
// Every problem is a RouteError of one line naming the file (by the label
// the caller gives, such as `ball map "m.txt"`), the line and what is
// wrong.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "model/balls/ball_map.h"

enum class BallFileKind {
  kNone,      // neither: a route file, a path list or anything else
  kBallMap,   // the first word, after blank and # lines, is "balls"
  kPinTable,  // separated values: a line with a comma, semicolon or tab
};

// What the text at `in` is, from its first lines. Reads nothing from `in`
// (its position is restored). A route file (first word "width") and a path
// list (first non-blank character '(') are kNone.
BallFileKind ball_file_kind(std::istream& in);

// Whether the first line that is not blank nor a # comment begins a ball map:
// its first word is "balls".
bool is_ball_map_text(const std::string& first_line);
// Whether a file's first non-blank line starts a pin table: it holds a
// comma, semicolon or tab, and is neither a path list's "(x,y)" groups nor a
// route file's or a ball map's first word.
bool is_pin_table(const std::string& first_line);

// The memory a map of this many positions takes once read and routed: its
// kinds, a route per position and, from a pin table, a name per position.
int64_t ball_map_bytes(int64_t positions, bool with_names);

// Reads a map in the program's own format from `in` to its end; the first
// line read is line `first_line_number` of the file (a route file repeats
// its map after the routes). Refuses a map whose ball_map_bytes exceed
// `memory_budget` (available_memory_bytes() for a run) as too large.
BallMap read_ball_map(std::istream& in, const std::string& file_label, int64_t first_line_number,
                      int64_t memory_budget);

// Reads a pin table from `in` to its end.
BallMap read_pin_table(std::istream& in, const std::string& file_label, int64_t memory_budget);

// Opens `path`, tells its kind by its content and reads it with the memory
// the process may still take. Refuses a file that cannot be opened or read,
// or that is neither kind.
BallMap read_ball_file(const std::string& path);

// Whether a ball of this signal name needs no route: a name beginning with
// GND, VSS, VCC or VDD, or the name NC or DNU, in any case.
bool needs_no_route(const std::string& signal_name);
