#include "model/time_left.h"

#include <algorithm>

#include "model/progress_line.h"

void TimeLeft::record(double elapsed, int64_t done) {
  if (samples_.size() == kMaxSamples) {
    // Every other sample goes; the newest stays, as the next one replaces it.
    size_t kept = 0;
    for (size_t i = 1; i < samples_.size(); i += 2) samples_[kept++] = samples_[i];
    samples_.resize(kept);
  }
  samples_.push_back({elapsed, done});
}

double TimeLeft::seconds_left() const {
  if (samples_.empty() || samples_.back().done <= 0) return -1.0;
  const Sample now = samples_.back();
  const double left = double(std::max<int64_t>(total_ - now.done, 0));
  // The sample that splits the elapsed time in halves (the first at or
  // after its middle).
  auto half = std::lower_bound(samples_.begin(), samples_.end(), now.elapsed / 2,
                               [](const Sample& s, double t) { return s.elapsed < t; });
  if (half == samples_.end() || half->done <= 0 || half->done >= now.done)
    return now.elapsed / double(now.done) * left;  // one stretch: the average
  const double first = half->elapsed / double(half->done);
  const double second = (now.elapsed - half->elapsed) / double(now.done - half->done);
  const double first_middle = double(half->done) / 2, second_middle = double(half->done + now.done) / 2;
  const double growth = std::max(0.0, (second - first) / (second_middle - first_middle));
  const double pace_now = second + growth * (double(now.done) - second_middle);
  return left * pace_now + growth * left * left / 2;
}

std::string TimeLeft::text() const {
  const double seconds = seconds_left();
  if (seconds < 0) return std::string();
  return "about " + ProgressLine::duration(seconds) + " left";
}
