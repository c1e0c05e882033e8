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

// The first sample at or after `elapsed`.
std::vector<TimeLeft::Sample>::const_iterator TimeLeft::sample_at(double elapsed) const {
  return std::lower_bound(samples_.begin(), samples_.end(), elapsed,
                          [](const Sample& s, double t) { return s.elapsed < t; });
}

double TimeLeft::expected_seconds_left() const {
  if (expected_ < 0 || samples_.empty()) return -1.0;
  const double left = expected_ - samples_.back().elapsed;
  return left > 0 ? left : -1.0;  // overdue: the guess says nothing more
}

double TimeLeft::seconds_left() const {
  if (samples_.empty()) return expected_seconds_left();
  const Sample now = samples_.back();
  // Before a hundredth is done the pace says little (a solve's first items
  // may be its longest).
  if (now.done <= 0 || now.done * 100 < total_) return expected_seconds_left();
  const double left = double(std::max<int64_t>(total_ - now.done, 0));
  auto half = sample_at(now.elapsed / 2);
  if (half == samples_.end() || half->done <= 0 || half->done >= now.done)
    return now.elapsed / double(now.done) * left;  // one stretch: the average
  const double first = half->elapsed / double(half->done);
  const double second = (now.elapsed - half->elapsed) / double(now.done - half->done);
  const double first_middle = double(half->done) / 2, second_middle = double(half->done + now.done) / 2;
  const double growth = (second - first) / (second_middle - first_middle);
  if (growth <= 0) {
    // Easing off: the pace of the last quarter of the time, the most recent
    // that still spans several updates.
    auto quarter = sample_at(now.elapsed * 3 / 4);
    if (quarter != samples_.end() && quarter->done < now.done)
      return left * (now.elapsed - quarter->elapsed) / double(now.done - quarter->done);
    return left * second;
  }
  const double pace_now = second + growth * (double(now.done) - second_middle);
  return left * pace_now + growth * left * left / 2;
}

std::string TimeLeft::text() const {
  const double seconds = seconds_left();
  if (seconds < 0) return std::string();
  return "about " + ProgressLine::duration(seconds) + " left";
}
