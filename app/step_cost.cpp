/*
 * Keeps each route's last length beside a running whole-number total, so a step measures only the
 * changed routes and adds up every length only when that total cannot serve.
 */
#include "app/step_cost.h"

#include <cmath>

namespace {
constexpr uint64_t kExactWhole = uint64_t(1) << 53;
}  // namespace

double StepCost::total(const Route& route, const StepChangeFinder& changes) {
  if (changes.restarted()) {
    // Zero counts as whole and adds nothing, so take() can remove these starting lengths from the
    // cleared counters.
    lengths_.assign(route.paths.size(), 0.0);
    whole_total_ = 0;
    not_whole_ = 0;
  }
  for (int id : changes.changed()) take(size_t(id), route.paths[size_t(id)]);
  // Every partial sum in order is then a whole number within 2^53, which a
  // double holds exactly.
  if (not_whole_ == 0 && whole_total_ <= kExactWhole) return double(uint64_t(whole_total_));
  double sum = 0.0;
  for (double length : lengths_) sum += length;
  return sum;
}

double StepCost::total(const Route& route) {
  if (!own_) own_.reset(new StepChangeFinder);
  own_->find(route);
  const double sum = total(route, *own_);
  own_->finish(route);
  return sum;
}

void StepCost::take(size_t id, const Path& path) {
  // The old length must leave the counters before it is overwritten.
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
    // Adding size_t(-1) wraps around to subtract one: 3 becomes 2.
    not_whole_ += sign > 0 ? 1 : size_t(-1);
  }
}
