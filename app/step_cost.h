// The cost line of the step display, computed again only for the routes
// that changed since the last step.
//
// total() equals Route::length() bit for bit: the same path lengths summed
// in the same order; a route whose points are unchanged keeps the length
// computed before. The changed routes are the solver's list
// (Route::step_changes) when it has one for this step and the last step
// was seen here, else those whose points differ from the copy kept. Cost
// per step: the sum, plus the lengths of the changed routes, plus (without
// a list) one comparison of each route's points (a memcmp); memory: a copy
// of the paths.
#pragma once

#include <cstdint>
#include <vector>

#include "model/route.h"

class StepCost {
 public:
  double total(const Route& route);

 private:
  void take(size_t id, const Path& path);

  std::vector<Path> last_;
  std::vector<double> lengths_;
  const Route* source_ = nullptr;  // the route of the last step
  uint64_t serial_ = 0;            // and its step_changes serial then
};
