// A package's ball map: which positions of a node_x by node_y array hold a
// ball that needs its own route (a signal ball), a ball that needs none
// (power, ground, no-connect: its pad stays and blocks its grid point), or
// no ball at all (an ordinary free grid point), with the board's rules when
// the map gives them.
//
// Positions are the array's nodes: column i (x, from the left) and row j
// (y, from the top, as a vendor's top view draws it), node id i * node_y + j
// as the routes use, ball at grid point (k(i + 1), k(j + 1)) at interval k.
// A ball's name is its row's letters and its column number i + 1 (A1 at the
// top left); see ball_names.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class BallKind : uint8_t {
  kNone = 0,     // no ball: the point is free for routes
  kSignal = 1,   // needs its own route to the border
  kNoRoute = 2,  // power, ground or no-connect: no route, and none passes it
};

struct BallMap {
  int node_x = 0;  // columns
  int node_y = 0;  // rows
  std::vector<BallKind> kinds;  // by node id i * node_y + j

  // Rules, in whole nanometres; 0 where the map gives none.
  int64_t pitch_nm = 0;
  int64_t pad_nm = 0;
  int64_t track_nm = 0;
  int64_t space_nm = 0;
  int interval = 0;  // `interval K`; 0 where not given
  int tracks = -1;   // `tracks T`; -1 where not given
  int layers = 0;    // `layers N`; 0 where not given, kAutoLayers for `layers auto`
  static constexpr int kAutoLayers = -1;
  // floor((pitch - pad - space) / (track + space)): the tracks the board's
  // rules allow between two balls, when the map gives all four; -1
  // otherwise. `tracks`, when given, is what a run uses instead.
  int rule_tracks = -1;

  // Rows lettered with the plain alphabet A..Z (a pin table that uses the
  // letters the usual lettering skips) instead of the usual one.
  bool plain_letters = false;
  // The header lines as the map gave them (`pitch 0.8 mm`, ...), in order,
  // for the route file's copy of the map.
  std::vector<std::string> header_lines;
  // Signal names by node id from a pin table; empty otherwise.
  std::vector<std::string> signal_names;

  BallKind at(int i, int j) const { return kinds[size_t(i) * size_t(node_y) + size_t(j)]; }
  int64_t signal_balls() const;
  // Every position a signal ball and no `interval`, `tracks` or `layers` line:
  // the problem of the plain node_x by node_y array.
  bool full_array() const;
  // "C7", "AA12": the name of the ball at column i, row j.
  std::string name(int i, int j) const;
  // The node id of the position a name gives ("C7", "aa12", in this map's
  // lettering), or -1 when the name does not parse or lies outside the
  // array. Whether a ball stands there is kinds' to say.
  int node_of_name(const std::string& name) const;
  // The map in the program's own format, as the route file repeats it after
  // the routes: the `balls` line, the header lines, then one line per row,
  // top row first (`o`, `g`, `.`).
  std::vector<std::string> text_lines() const;
};
