// The time left of work whose items get dearer as it goes: the paths of a
// minimum-cost flow (each later path is longer and its search explores
// more), the routes of a quadrant.
//
// The average so far runs low on such work. Here the pace (seconds per
// item) is taken as a straight line in the items done, fitted through the
// mean pace of the first half of the elapsed time and that of the second
// half (the mean of a straight line over a stretch is its value at the
// stretch's middle), and never taken as falling: a pace that eases off (a
// rule solve's first routes are its longest) keeps the value of the last
// quarter of the time. The time left is that pace summed over the items
// still to do. An even pace gives the average so far, a steadily growing
// one its exact remainder. Nothing is guessed from the pace before a
// hundredth is done; until then an expected duration, if given, is counted
// down.
//
// Work whose pace follows a known course (a solver's pace profile, below)
// is estimated from it instead: the share of the time that the profile
// puts at the share of items done gives the whole time, elapsed / share.
// The recent pace says little there: a maximum flow routes most of its
// pins in moments and the rest over minutes, and a minimum-cost flow's pace
// changes by a few times, so the pace of the moment was off by factors of
// 2 to 5 on recorded solves, and its growth swung the estimate by up to
// the whole time from one update to the next; the profiles held the solves
// they were fitted to within a factor of 1.5 after the first tenth of the
// time (the README gives the figures, and those of other sizes).
// That estimate of the finish is smoothed (each update moves it toward the
// new one by the time since the last over a fifth of the elapsed time or
// of the time left, whichever is less, so that it ends with the work), so
// the time left counts down steadily instead of following every change of
// pace. A profile of work with a fast start (decircle's first phases route
// 84 % to 86 % of its pins, by the size, within a few hundredths of its
// time) describes only the work after it, from the first update whose pace
// is over kFastStartEnd times the mean pace before it: the whole time is
// then the fast start's time plus the time since over the profile's share,
// and nothing is estimated from the profile before the fast start ends.
// Read against all the pins, a shift of the fast start's end by a
// hundredth of the pins moved the estimate by a third. It is never below the items left at the pace of the last eighth of
// the time (at least a second) times kFloorShare, which keeps it from
// saying nothing is left while the last items still take seconds.
//
// Cost: record() is O(1) amortized; the history is thinned to at most
// kMaxSamples entries by dropping every other one, so memory stays fixed
// however long the work runs. seconds_left() is O(log kMaxSamples) plus,
// with a profile, O(log points).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The share of a solver's time spent by the time a share of its items is
// done: points rising from (0, 0) to (1, 1), straight between them.
struct PaceProfile {
  struct Point {
    double done, time;
  };
  std::vector<Point> points;
  // The points describe the work after a fast start (above): the share of
  // the items left when it ended and the share of the time since.
  bool after_fast_start = false;
  // The time share at the done share `done` (0 to 1).
  double time_share(double done) const;
};

class TimeLeft {
 public:
  // `profile`, when given, must outlive the estimate.
  explicit TimeLeft(int64_t total, const PaceProfile* profile = nullptr) : total_(total), profile_(profile) {}

  // `done` items of the total took `elapsed` seconds. Calls come with
  // elapsed and done never falling (a status line's updates).
  void record(double elapsed, int64_t done);
  // The whole work's expected seconds, from elsewhere (a fit of earlier
  // runs): until its own pace says more, the time left is this less the
  // time elapsed.
  void expect(double seconds) { expected_ = seconds; }
  // Seconds left; negative while nothing is known (nothing done yet).
  double seconds_left() const;
  // "about 12s left" for a status line; empty while nothing is known.
  std::string text() const;

  static const size_t kMaxSamples = 512;
  // The smoothed finish moves toward a new estimate by the time since the
  // last over this share of the elapsed time (or of the time left, if less).
  static constexpr double kSmoothing = 0.2;
  // The time left with a profile is at least the items left at this share
  // of the recent pace.
  static constexpr double kFloorShare = 0.25;
  // A fast start ends at the first update whose pace is over this many
  // times the mean pace before it (decircle's is 50 to 150 times).
  static constexpr double kFastStartEnd = 10.0;

 private:
  struct Sample {
    double elapsed;
    int64_t done;
  };
  std::vector<Sample>::const_iterator sample_at(double elapsed) const;
  double expected_seconds_left() const;
  double profile_seconds_left() const;
  void follow_profile(double elapsed, int64_t done);
  void find_fast_start_end();
  double recent_pace() const;
  int64_t total_;
  const PaceProfile* profile_;
  double finish_ = -1.0;    // the smoothed finish, from the profile
  double finish_at_ = 0.0;  // the elapsed time it was last moved at
  double expected_ = -1.0;
  Sample profile_from_{0.0, 0};   // where the profile starts: 0, or the fast start's end
  bool fast_start_ended_ = false;
  std::vector<Sample> samples_;
};
