// The reader of the program's own ball map format (see ball_file.h), line
// by line, for files that hold a map after other text (a route file repeats
// its map after the routes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/balls/ball_map.h"

class BallMapReader {
 public:
  // `file_label` begins every message (`ball map "m.txt"`); the first line
  // given is line `first_line_number` of the file.
  BallMapReader(std::string file_label, int64_t first_line_number, int64_t memory_budget);
  // Takes the next line (without its line end; a trailing CR is dropped).
  // Throws RouteError for a line that cannot stand there.
  void add_line(std::string line);
  // The map read; throws RouteError for a map that is not whole (no
  // `balls` line, no rows, no signal ball) or whose rules do not hold.
  BallMap finish();

 private:
  enum Key { kPitch, kPad, kTrack, kSpace, kInterval, kTracks, kLayers, kLetters, kKeys };
  [[noreturn]] void refuse(int64_t line, const std::string& what) const;
  void add_header(const std::vector<std::string>& words);
  void add_length(Key key, const std::vector<std::string>& words);
  int64_t whole_number(const std::vector<std::string>& words, int64_t least, int64_t most) const;
  void add_row(const std::string& row);
  void check_rules();
  void check_grid(int64_t line, int64_t interval, const std::string& what) const;

  std::string label_;
  int64_t line_;  // the line add_line takes next
  int64_t memory_budget_;
  int64_t balls_line_ = 0;  // 0 until the `balls` line
  int64_t first_row_line_ = 0;
  int64_t key_line_[kKeys] = {};  // where each header line stands; 0 where absent
  std::vector<std::string> rows_;
  BallMap map_;
};
