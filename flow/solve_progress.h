// The status line of a flow solve, shared by the solve on the grid network
// and the arc store's algorithms: pins routed (or Dinic's phase), time
// elapsed and the time left, counted down from the fitted estimate until
// the pace is known, then read off the solver's pace profile. Cost: O(1)
// per call; the line is redrawn only when due.
#pragma once

#include <cstdint>
#include <string>

#include "model/progress/progress_line.h"
#include "model/progress/time_left.h"

class SolveProgress {
 public:
  SolveProgress(int64_t pins, int64_t grid_points, bool decircle);
  // After each routed unit (flow) or each phase (decircle, `phase` >= 1).
  void update(int64_t routed, int phase = 0);

 private:
  ProgressLine line_;
  int64_t pins_;
  TimeLeft left_;
};
