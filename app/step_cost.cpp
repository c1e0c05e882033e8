#include "app/step_cost.h"

#include <cstring>

namespace {

bool same_points(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex)) == 0);
}

}  // namespace

double StepCost::total(const Route& route) {
  const size_t count = route.paths.size();
  last_.resize(count);
  lengths_.resize(count, 0.0);
  double sum = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const Path& path = route.paths[i];
    if (!same_points(path.points(), last_[i])) {
      last_[i] = path.points();
      lengths_[i] = path.length();
    }
    sum += lengths_[i];
  }
  return sum;
}
