#include "flow/time_left_profiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/progress/time_left.h"
#include "testing/time_left_traces.h"

namespace {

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

// The profiles rise from point to point: the share of the time never falls
// as more pins are done.
TEST(TimeLeftTest, TheSolversProfilesRiseFromPointToPoint) {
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

}  // namespace
