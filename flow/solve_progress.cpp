/*
 * Samples a solve's routed count into a time-left estimator and shows both on one status line.
 */
#include "flow/solve_progress.h"

#include "flow/run_estimate.h"
#include "flow/time_left_profiles.h"

SolveProgress::SolveProgress(int64_t pins, int64_t grid_points, bool decircle)
    : pins_(pins), left_(pins, decircle ? &kDecirclePaceProfile : &kFlowPaceProfile) {
  left_.expect(expected_flow_seconds(pins, grid_points, decircle));
}

void SolveProgress::update(int64_t routed, int phase) {
  // Calls between redraws stop here, so the estimator is given samples only when a redraw is due.
  if (!line_.due()) return;
  const double elapsed = line_.elapsed();
  left_.record(elapsed, routed);
  const std::string estimate = left_.text();
  const std::string tail = estimate.empty() ? "" : ", " + estimate;
  // The default phase 0 selects the per-pin wording with elapsed time; phases from 1 up select the
  // max-flow wording.
  if (phase > 0)
    line_.show("max flow: phase " + std::to_string(phase) + ", " + std::to_string(routed) + "/" +
               std::to_string(pins_) + " pins" + tail);
  else
    line_.show("routing: " + std::to_string(routed) + " of " + std::to_string(pins_) + " pins, " +
               ProgressLine::duration(elapsed) + " elapsed" + tail);
}
