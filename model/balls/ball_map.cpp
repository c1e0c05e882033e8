/*
 * Answers questions about a map already read and writes it back as text; name() and node_of_name()
 * undo each other because both letter the rows by plain_letters.
 */
#include "model/balls/ball_map.h"

#include "model/balls/ball_names.h"

int64_t BallMap::signal_balls() const {
  int64_t n = 0;
  for (BallKind k : kinds) n += k == BallKind::kSignal;
  return n;
}

bool BallMap::full_array() const {
  // A `layers` line asks for the layered answer, at the tracks the
  // board's rules allow where they are given.
  if (interval != 0 || tracks >= 0 || layers != 0) return false;
  for (BallKind k : kinds)
    if (k != BallKind::kSignal) return false;
  return !kinds.empty();
}

std::string BallMap::name(int i, int j) const { return row_letters(j, plain_letters) + std::to_string(i + 1); }

int BallMap::node_of_name(const std::string& text) const {
  std::string letters;
  int64_t column = 0;
  if (!split_ball_name(text, letters, column)) return -1;
  const int row = row_of_letters(letters, plain_letters);
  // The column counts from 1 and the row from 0, so a column equal to node_x is still inside while
  // a row equal to node_y is not.
  if (row < 0 || row >= node_y || column > node_x) return -1;
  // With two rows, B3 gives (3 - 1) * 2 + 1 = 5.
  return int((column - 1) * node_y + row);
}

std::vector<std::string> BallMap::text_lines() const {
  std::vector<std::string> lines{"balls"};
  lines.insert(lines.end(), header_lines.begin(), header_lines.end());
  for (int j = 0; j < node_y; ++j) {
    std::string row(size_t(node_x), '.');
    for (int i = 0; i < node_x; ++i) {
      BallKind k = at(i, j);
      row[size_t(i)] = k == BallKind::kSignal ? 'o' : k == BallKind::kNoRoute ? 'g' : '.';
    }
    lines.push_back(row);
  }
  return lines;
}
