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
// Cost: record() is O(1) amortized; the history is thinned to at most
// kMaxSamples entries by dropping every other one, so memory stays fixed
// however long the work runs. seconds_left() is O(log kMaxSamples).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TimeLeft {
 public:
  explicit TimeLeft(int64_t total) : total_(total) {}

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

 private:
  struct Sample {
    double elapsed;
    int64_t done;
  };
  std::vector<Sample>::const_iterator sample_at(double elapsed) const;
  double expected_seconds_left() const;
  int64_t total_;
  double expected_ = -1.0;
  std::vector<Sample> samples_;
};
