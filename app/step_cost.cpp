#include "app/step_cost.h"


double StepCost::total(const Route& route) {
  const size_t count = route.paths.size();
  last_.resize(count);
  lengths_.resize(count, 0.0);
  double sum = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const Path& path = route.paths[i];
    if (path != last_[i]) {
      last_[i] = path;
      lengths_[i] = path.length();
    }
    sum += lengths_[i];
  }
  return sum;
}
