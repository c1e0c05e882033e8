/*
 * Keeps a copy of each path with its length, and recounts a route by taking its old length out of
 * the tallies and putting the new one in. total() answers from the integer tally when it can, else
 * adds the stored lengths in order.
 */
#include "app/step_cost.h"

#include <cmath>

namespace {
constexpr uint64_t kExactWhole = uint64_t(1) << 53;
}  // namespace

double StepCost::total(const Route& route) {
  const size_t routes = route.paths.size();
  const bool listed =
      source_ == &route && last_.size() == routes && route.step_changes.listed_after(serial_);
  source_ = &route;
  serial_ = route.step_changes.serial();
  if (listed) {
    for (int id : route.step_changes.ids()) take(size_t(id), route.paths[size_t(id)]);
  } else {
    // Routes that are gone must leave the tallies before resize() drops their lengths.
    for (size_t i = routes; i < lengths_.size(); ++i) count(lengths_[i], -1);
    last_.resize(routes);
    // A new entry's 0.0 is whole and adds nothing, so take() can count it out.
    lengths_.resize(routes, 0.0);
    for (size_t i = 0; i < routes; ++i)
      if (route.paths[i] != last_[i]) take(i, route.paths[i]);
  }
  // Every partial sum in order is then a whole number within 2^53, which a
  // double holds exactly.
  if (not_whole_ == 0 && whole_total_ <= kExactWhole) return double(uint64_t(whole_total_));
  double sum = 0.0;
  for (double length : lengths_) sum += length;
  return sum;
}

void StepCost::take(size_t id, const Path& path) {
  last_[id] = path;
  count(lengths_[id], -1);
  lengths_[id] = path.length();
  count(lengths_[id], +1);
}

void StepCost::count(double length, int sign) {
  if (length >= 0 && length <= double(kExactWhole) && length == std::floor(length)) {
    if (sign > 0)
      whole_total_ += uint64_t(length);
    else
      whole_total_ -= uint64_t(length);
  } else {
    // Adding size_t(-1) wraps around and subtracts one.
    not_whole_ += sign > 0 ? 1 : size_t(-1);
  }
}
