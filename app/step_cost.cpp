#include "app/step_cost.h"

double StepCost::total(const Route& route) {
  const size_t count = route.paths.size();
  const bool listed =
      source_ == &route && last_.size() == count && route.step_changes.listed_after(serial_);
  source_ = &route;
  serial_ = route.step_changes.serial();
  if (listed) {
    for (int id : route.step_changes.ids()) take(size_t(id), route.paths[size_t(id)]);
  } else {
    last_.resize(count);
    lengths_.resize(count, 0.0);
    for (size_t i = 0; i < count; ++i)
      if (route.paths[i] != last_[i]) take(i, route.paths[i]);
  }
  double sum = 0.0;
  for (double length : lengths_) sum += length;
  return sum;
}

void StepCost::take(size_t id, const Path& path) {
  last_[id] = path;
  lengths_[id] = path.length();
}
