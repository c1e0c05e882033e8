#include "flow/run_estimate.h"

#include <gtest/gtest.h>

namespace {

// The fit against measured solves: the square ones it was made from (grid
// sides from the interval table) and thin ones it was not, which take
// seconds on grids a few points wide; within a factor of two of the square
// ones, and thin ones never announced.
TEST(RunEstimate, FollowsTheMeasuredSolves) {
  const struct {
    int side, grid;
    bool decircle;
    double seconds;
  } measured[] = {{30, 280, false, 2.13}, {40, 493, false, 11.7}, {50, 766, false, 46.9},
                  {60, 1099, false, 161}, {70, 1492, false, 514}, {30, 280, true, 0.17},
                  {40, 493, true, 0.82},
                  {50, 766, true, 2.53},  {70, 1492, true, 23.5}};
  for (const auto& m : measured) {
    const int64_t pins = int64_t(m.side) * m.side, points = int64_t(m.grid) * m.grid;
    const double e = expected_flow_seconds(pins, points, m.decircle);
    EXPECT_GT(e, m.seconds / 2) << m.side;
    EXPECT_LT(e, m.seconds * 2) << m.side;
  }
  EXPECT_LT(expected_flow_seconds(10000, 3031 * 3031, true),
            expected_flow_seconds(10000, 3031 * 3031, false));
  EXPECT_EQ(long_run_line(3 * 601, 9 * 1205, false), "");
  EXPECT_EQ(long_run_line(10 * 601, 56 * 3011, true), "");
}

// Announced only beyond a minute, with the pins and the time.
TEST(RunEstimate, AnnouncesOnlyLongRuns) {
  EXPECT_EQ(long_run_line(30 * 30, 280 * 280, false), "");
  EXPECT_EQ(long_run_line(1, 9, false), "");
  EXPECT_EQ(long_run_line(0, 0, true), "");
  const std::string line = long_run_line(100 * 100, 3031 * 3031, false);
  EXPECT_EQ(line.rfind("network flow backend: routing 10000 pins is expected to take about ", 0), 0u)
      << line;
  EXPECT_NE(line.find("h"), std::string::npos) << line;  // hours
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(line.find('\n'), line.size() - 1);  // one line
}

}  // namespace
