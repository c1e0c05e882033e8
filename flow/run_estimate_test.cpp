#include "flow/run_estimate.h"

#include <gtest/gtest.h>

namespace {

// The fit against the measured solves it was made from: within a factor of
// two of each.
TEST(RunEstimate, FollowsTheMeasuredSolves) {
  const struct {
    int side;
    bool decircle;
    double seconds;
  } measured[] = {{20, false, 1.2}, {30, false, 9.7}, {40, false, 68}, {50, false, 281},
                  {40, true, 2.5},  {50, true, 7.7},  {70, true, 92}};
  for (const auto& m : measured) {
    const double e = expected_flow_seconds(int64_t(m.side) * m.side, m.decircle);
    EXPECT_GT(e, m.seconds / 2) << m.side;
    EXPECT_LT(e, m.seconds * 2) << m.side;
  }
  EXPECT_LT(expected_flow_seconds(10000, true), expected_flow_seconds(10000, false));
}

// Announced only beyond a minute, with the pins and the time.
TEST(RunEstimate, AnnouncesOnlyLongRuns) {
  EXPECT_EQ(long_run_line(30 * 30, false), "");
  EXPECT_EQ(long_run_line(1, false), "");
  EXPECT_EQ(long_run_line(0, true), "");
  const std::string line = long_run_line(100 * 100, false);
  EXPECT_EQ(line.rfind("network flow backend: routing 10000 pins is expected to take about ", 0), 0u)
      << line;
  EXPECT_NE(line.find("h"), std::string::npos) << line;  // hours
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(line.find('\n'), line.size() - 1);  // one line
}

}  // namespace
