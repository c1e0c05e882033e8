#include "model/progress/time_left.h"

#include <algorithm>

#include "model/progress/progress_line.h"

double PaceProfile::time_share(double done) const {
  if (points.empty()) return done;  // an even pace
  auto after = std::upper_bound(points.begin(), points.end(), done,
                                [](double d, const Point& p) { return d < p.done; });
  if (after == points.begin()) return points.front().time;
  if (after == points.end()) return points.back().time;
  const Point& a = *(after - 1);
  const Point& b = *after;
  return a.time + (b.time - a.time) * (done - a.done) / (b.done - a.done);
}

void TimeLeft::record(double elapsed, int64_t done) {
  if (samples_.size() == kMaxSamples) {
    // Every other sample goes; the newest stays, as the next one replaces it.
    size_t kept = 0;
    for (size_t i = 1; i < samples_.size(); i += 2) samples_[kept++] = samples_[i];
    samples_.resize(kept);
  }
  samples_.push_back({elapsed, done});
  if (!profile_) return;
  if (profile_->after_fast_start && !fast_start_ended_) find_fast_start_end();
  if (!profile_->after_fast_start || fast_start_ended_) follow_profile(elapsed, done);
}

// The update before the first whose pace is over kFastStartEnd times the
// mean pace before it.
void TimeLeft::find_fast_start_end() {
  if (samples_.size() < 2) return;
  const Sample before = samples_[samples_.size() - 2], now = samples_.back();
  if (before.done <= 0 || now.done <= before.done) return;
  if ((now.elapsed - before.elapsed) * double(before.done) >
      kFastStartEnd * before.elapsed * double(now.done - before.done)) {
    profile_from_ = before;
    fast_start_ended_ = true;
  }
}

// Before a hundredth (of the items the profile spans) is done the share
// says little; from then on the profile's finish is followed, smoothed.
void TimeLeft::follow_profile(double elapsed, int64_t done) {
  const int64_t span = total_ - profile_from_.done, since = done - profile_from_.done;
  if (since <= 0 || since * 100 < span || elapsed <= profile_from_.elapsed) return;
  const double share = profile_->time_share(std::min(1.0, double(since) / double(span)));
  if (!(share > 0)) return;
  const double finish = profile_from_.elapsed + (elapsed - profile_from_.elapsed) / share;
  if (finish_ < 0) {
    finish_ = finish;
  } else {
    const double horizon = kSmoothing * std::min(elapsed, std::max(finish - elapsed, 1e-3));
    const double weight = std::min(1.0, (elapsed - finish_at_) / horizon);
    finish_ += (finish - finish_) * weight;
  }
  finish_at_ = elapsed;
}

// Seconds per item over the last eighth of the elapsed time (at least a
// second, at least the last two samples); negative when no item was done
// in it.
double TimeLeft::recent_pace() const {
  const Sample now = samples_.back();
  auto from = sample_at(now.elapsed - std::max(1.0, now.elapsed / 8));
  if (from == samples_.end() || from + 1 >= samples_.end()) from = samples_.end() - 2;
  if (now.done <= from->done) return -1.0;
  return (now.elapsed - from->elapsed) / double(now.done - from->done);
}

double TimeLeft::profile_seconds_left() const {
  if (finish_ < 0) return expected_seconds_left();
  const Sample now = samples_.back();
  const double items_left = double(std::max<int64_t>(total_ - now.done, 0));
  double left = std::max(finish_ - now.elapsed, 0.0);
  if (samples_.size() >= 2) {
    const double pace = recent_pace();
    if (pace > 0) left = std::max(left, kFloorShare * pace * items_left);
  }
  return items_left > 0 ? left : 0.0;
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
  if (profile_) return profile_seconds_left();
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
