#include "model/time_left.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "model/time_left_profiles.h"
#include "model/time_left_traces.h"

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

// A replay of work through an estimate: after the first tenth of the
// time, the estimate against the truth at its worst (either way; within
// kSlack seconds counts as right: the line shows whole seconds and the
// solve has its last steps after the count), and the largest move of the
// estimated finish from one update to the next (about a 150th of the time
// apart), over the whole time.
struct Replay {
  double worst = 1.0, largest_move = 0.0;
};
const double kSlack = 2.0;

Replay replay(const RecordedSolve& solve, const PaceProfile* profile) {
  TimeLeft estimate(solve.pins, profile);
  Replay r;
  double finish_before = -1.0;
  for (const RecordedSolve::Update& u : solve.updates) {
    estimate.record(u.seconds, u.done);
    const double left = estimate.seconds_left(), truth = solve.end - u.seconds;
    if (u.seconds < solve.end / 10 || left < 0) continue;
    if (std::fabs(left - truth) > kSlack) r.worst = std::max({r.worst, left / truth, truth / left});
    if (finish_before >= 0) r.largest_move = std::max(r.largest_move, std::fabs(u.seconds + left - finish_before) / solve.end);
    finish_before = u.seconds + left;
  }
  return r;
}

// Solves as their status lines showed them (bench/progress_trace.py, each
// on a core of its own of a quiet machine): after the first tenth of the
// time the estimate stays within a factor of 1.5 of the truth and its
// finish moves by at most a few hundredths of the whole time from one
// update to the next, where the recent pace alone strayed by more than
// three times (decircle's first phases route most pins in moments; the
// flow's pace changes by a few times over a solve) and jumped by a quarter
// of the whole time.
TEST(TimeLeftTest, RecordedSolvesStayCloseToTheTruth) {
  double worst_by_pace = 1.0, largest_move_by_pace = 0.0;
  for (const RecordedSolve& solve : kRecordedSolves) {
    const Replay r = replay(solve, solve.decircle ? &kDecirclePaceProfile : &kFlowPaceProfile);
    EXPECT_LE(r.worst, 1.5) << solve.name;
    EXPECT_LE(r.largest_move, 0.07) << solve.name;
    const Replay by_pace = replay(solve, nullptr);
    worst_by_pace = std::max(worst_by_pace, by_pace.worst);
    largest_move_by_pace = std::max(largest_move_by_pace, by_pace.largest_move);
  }
  // What the same solves show without a profile.
  EXPECT_GT(worst_by_pace, 3.5);
  EXPECT_GT(largest_move_by_pace, 0.25);
}

// The share of the time by the share of the pins done of work that
// follows `profile` exactly; one after a fast start routes 85 % of its
// pins in the first 3 % of the time.
double work_time_share(const PaceProfile& profile, double done) {
  if (!profile.after_fast_start) return profile.time_share(done);
  if (done < 0.85) return 0.03 * done / 0.85;
  return 0.03 + 0.97 * profile.time_share((done - 0.85) / 0.15);
}

// Work that follows its profile exactly, updated ten times a second: the
// estimate is the truth once a hundredth is done, at any speed, but for
// the whole pins counted (which matters near the end, where each of
// decircle's last forty pins takes about a quarter of a hundredth of its
// time).
TEST(TimeLeftTest, WorkOnItsProfileIsEstimatedExactly) {
  for (const PaceProfile* profile : {&kFlowPaceProfile, &kDecirclePaceProfile})
    for (double seconds : {30.0, 3000.0}) {
      const int64_t pins = 4000;
      TimeLeft estimate(pins, profile);
      double worst = 1.0;
      for (double t = 0.1; t < seconds; t += 0.1) {
        // The pins done by t: the work's share inverted by bisection.
        double low = 0, high = 1;
        for (int k = 0; k < 40; ++k) {
          const double mid = (low + high) / 2;
          (work_time_share(*profile, mid) * seconds <= t ? low : high) = mid;
        }
        const int64_t done = int64_t(low * double(pins));
        estimate.record(t, done);
        if (done * 100 < pins || t < seconds / 10) continue;
        const double truth = seconds - t, left = estimate.seconds_left();
        if (truth > 0.05 * seconds) worst = std::max({worst, left / truth, truth / left});
      }
      EXPECT_LE(worst, 1.05) << seconds;
    }
}

TEST(TimeLeftTest, AProfileGoesStraightBetweenItsPoints) {
  const PaceProfile p{{{0, 0}, {0.5, 0.1}, {1, 1}}};
  EXPECT_DOUBLE_EQ(p.time_share(0), 0);
  EXPECT_DOUBLE_EQ(p.time_share(0.25), 0.05);
  EXPECT_DOUBLE_EQ(p.time_share(0.75), 0.55);
  EXPECT_DOUBLE_EQ(p.time_share(1), 1);
  EXPECT_DOUBLE_EQ(PaceProfile{}.time_share(0.3), 0.3);
  for (const PaceProfile* profile : {&kFlowPaceProfile, &kDecirclePaceProfile})
    for (size_t k = 1; k < profile->points.size(); ++k) {
      EXPECT_GT(profile->points[k].done, profile->points[k - 1].done);
      EXPECT_GE(profile->points[k].time, profile->points[k - 1].time);
    }
}

// With a profile, an expected duration still counts down until a
// hundredth is done; nothing is left once every item is.
TEST(TimeLeftTest, AProfileStartsFromTheExpectedDuration) {
  TimeLeft estimate(1000, &kFlowPaceProfile);
  estimate.expect(100.0);
  estimate.record(10.0, 5);
  EXPECT_DOUBLE_EQ(estimate.seconds_left(), 90.0);
  estimate.record(20.0, 500);
  EXPECT_NEAR(estimate.seconds_left(), 20.0 / kFlowPaceProfile.time_share(0.5) - 20.0, 1e-9);
  estimate.record(30.0, 1000);
  EXPECT_EQ(estimate.seconds_left(), 0.0);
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
