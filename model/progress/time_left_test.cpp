#include "model/progress/time_left.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Work of 1000 items, item i (from 0) taking pace(i / 1000.0) seconds,
// recorded after every item: the estimate over the truth, at its lowest
// and highest, from 5% done until 1% of the time is left.
struct Ratios {
  double low = 1e9, high = 0;
};

Ratios run_work(const std::function<double(double)>& pace) {
  const int n = 1000;
  std::vector<double> finished(n);
  double t = 0;
  for (int i = 0; i < n; ++i) finished[size_t(i)] = t += pace(i / double(n));
  TimeLeft estimate(n);
  Ratios r;
  for (int i = 0; i < n; ++i) {
    const double now = finished[size_t(i)], truth = t - now;
    estimate.record(now, i + 1);
    if (i + 1 < n / 20 || truth < 0.01 * t) continue;
    const double ratio = estimate.seconds_left() / truth;
    r.low = std::min(r.low, ratio);
    r.high = std::max(r.high, ratio);
  }
  return r;
}

TEST(TimeLeftTest, ATableOfPaces) {
  struct Case {
    const char* name;
    std::function<double(double)> pace;  // seconds per item, at the fraction done
    double low, high;                    // the bounds the estimate keeps
  };
  const Case cases[] = {
      {"even", [](double) { return 0.01; }, 0.99, 1.01},
      // Later items dearer in proportion: exact but for the sampling.
      {"growing steadily", [](double f) { return 0.005 + 0.02 * f; }, 0.97, 1.03},
      // The paths of a 30 x 30 flow, as measured: each dearer than the last,
      // the last ones 3.5 times the first ones' pace.
      {"growing ever faster", [](double f) { return 0.0047 * (1 + 2.6 * f * f); }, 0.5, 2.0},
      // Easing off: the recent pace, not the dearer start.
      {"easing off", [](double f) { return 0.02 - 0.015 * f; }, 1.0, 1.7},
  };
  for (const Case& c : cases) {
    Ratios r = run_work(c.pace);
    EXPECT_GE(r.low, c.low) << c.name;
    EXPECT_LE(r.high, c.high) << c.name;
  }
}

TEST(TimeLeftTest, NothingKnownBeforeAHundredthIsDoneAndNothingLeftAtTheEnd) {
  TimeLeft estimate(1000);
  EXPECT_LT(estimate.seconds_left(), 0);
  EXPECT_EQ(estimate.text(), "");
  estimate.record(1.0, 0);
  EXPECT_EQ(estimate.text(), "");
  estimate.record(1.5, 9);  // less than a hundredth
  EXPECT_EQ(estimate.text(), "");
  estimate.record(2.0, 500);
  EXPECT_EQ(estimate.text(), "about 2s left");
  estimate.record(4.0, 1000);
  EXPECT_EQ(estimate.seconds_left(), 0.0);
}

// An expected duration counts down until a hundredth is done, and says
// nothing once overdue; then the pace takes over.
TEST(TimeLeftTest, AnExpectedDurationBeforeThePaceIsKnown) {
  TimeLeft estimate(1000);
  estimate.expect(100.0);
  EXPECT_LT(estimate.seconds_left(), 0);  // no time read yet
  estimate.record(0.1, 0);
  EXPECT_DOUBLE_EQ(estimate.seconds_left(), 99.9);
  estimate.record(30.0, 9);
  EXPECT_EQ(estimate.text(), "about 1m10s left");
  estimate.record(120.0, 9);
  EXPECT_EQ(estimate.text(), "");
  estimate.record(130.0, 500);
  EXPECT_GT(estimate.seconds_left(), 0);  // the pace, overdue or not
}

TEST(TimeLeftTest, AProfileGoesStraightBetweenItsPoints) {
  const PaceProfile p{{{0, 0}, {0.5, 0.1}, {1, 1}}};
  EXPECT_DOUBLE_EQ(p.time_share(0), 0);
  EXPECT_DOUBLE_EQ(p.time_share(0.25), 0.05);
  EXPECT_DOUBLE_EQ(p.time_share(0.75), 0.55);
  EXPECT_DOUBLE_EQ(p.time_share(1), 1);
  EXPECT_DOUBLE_EQ(PaceProfile{}.time_share(0.3), 0.3);
}

// A profile after a fast start says nothing until an update is far slower
// than the mean before it (an update without items is not one), then reads
// its shares from there: 10 of the 200 items left in the second since.
TEST(TimeLeftTest, AProfileAfterAFastStartStartsWhereItEnds) {
  const PaceProfile even_after{{{0, 0}, {1, 1}}, true};
  TimeLeft estimate(1000, &even_after);
  estimate.record(0.1, 400);
  estimate.record(0.2, 800);
  estimate.record(0.3, 800);
  EXPECT_EQ(estimate.text(), "");
  estimate.record(1.3, 810);
  EXPECT_NEAR(estimate.seconds_left(), 0.3 + 1.0 / 0.05 - 1.3, 1e-9);
  estimate.record(2.3, 820);
  EXPECT_NEAR(estimate.seconds_left(), 0.3 + 2.0 / 0.1 - 2.3, 1e-9);
}

}  // namespace
