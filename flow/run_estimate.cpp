/*
 * Predicts a solve's processor time from its pins and grid points by a power law, and words the
 * prediction as a one-line notice when it passes the threshold.
 */
#include "flow/run_estimate.h"

#include <cmath>

#include "model/progress/progress_line.h"

namespace {

// t = a * (pins * grid points)^b (seconds); see the header for the measurements.
struct Fit {
  double a, b;
};
const Fit kFlowFit = {6.3e-9, 1.082};
const Fit kDecircleFit = {4.37e-9, 0.963};

}  // namespace

double expected_flow_seconds(int64_t pins, int64_t grid_points, bool decircle) {
  const Fit& fit = decircle ? kDecircleFit : kFlowFit;
  // Counts below 1 are raised to 1, and multiplying as doubles keeps huge arrays from overflowing
  // int64_t.
  const double work = double(pins < 1 ? 1 : pins) * double(grid_points < 1 ? 1 : grid_points);
  return fit.a * std::pow(work, fit.b);
}

std::string long_run_line(int64_t pins, int64_t grid_points, bool decircle) {
  const double seconds = expected_flow_seconds(pins, grid_points, decircle);
  // Exactly 60 s stays silent, as does NaN, for which the comparison is false.
  if (!(seconds > kAnnouncedSeconds)) return std::string();
  return std::string(decircle ? "decircle" : "network flow") + " backend: routing " +
         std::to_string(pins) + " pins is expected to take about " +
         ProgressLine::duration(seconds) +
         " of processor time (fitted to earlier solves; longer on a busy machine)\n";
}
