#include "flow/run_estimate.h"

#include <cmath>

#include "model/progress_line.h"

namespace {

// t = a * pins^b (seconds); see the header for the measurements.
struct Fit {
  double a, b;
};
const Fit kFlowFit = {1.33e-8, 3.03};
const Fit kDecircleFit = {5.05e-10, 3.03};

}  // namespace

double expected_flow_seconds(int64_t pins, bool decircle) {
  const Fit& fit = decircle ? kDecircleFit : kFlowFit;
  return fit.a * std::pow(double(pins < 1 ? 1 : pins), fit.b);
}

std::string long_run_line(int64_t pins, bool decircle) {
  const double seconds = expected_flow_seconds(pins, decircle);
  if (!(seconds > kAnnouncedSeconds)) return std::string();
  return std::string(decircle ? "decircle" : "network flow") + " backend: routing " +
         std::to_string(pins) + " pins is expected to take about " +
         ProgressLine::duration(seconds) +
         " of processor time (fitted to earlier solves; longer on a busy machine)\n";
}
