// Ball maps written as rows for tests: one string per row, top row first,
// `o` a signal ball, `g` a ball that needs no route, `.` no ball.
#pragma once

#include <string>
#include <vector>

#include "model/balls/ball_map.h"

inline BallMap ball_map_of_rows(const std::vector<std::string>& rows, int interval = 0) {
  BallMap map;
  map.node_y = int(rows.size());
  map.node_x = rows.empty() ? 0 : int(rows[0].size());
  map.interval = interval;
  map.kinds.assign(size_t(map.node_x) * size_t(map.node_y), BallKind::kNone);
  for (int j = 0; j < map.node_y; ++j)
    for (int i = 0; i < map.node_x; ++i) {
      const char c = rows[size_t(j)][size_t(i)];
      map.kinds[size_t(i) * size_t(map.node_y) + size_t(j)] =
          c == 'o' ? BallKind::kSignal : c == 'g' ? BallKind::kNoRoute : BallKind::kNone;
    }
  return map;
}
