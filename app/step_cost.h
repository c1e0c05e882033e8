// The cost line of the step display, computed again only for the routes
// that changed since the last step.
//
// total() equals Route::length() bit for bit: the same path lengths summed
// in the same order; a route whose points are unchanged keeps the length
// computed before. Cost per step: one comparison of each route's points
// (a memcmp) plus the lengths of the changed routes; memory: a copy of the
// paths.
#pragma once

#include <vector>

#include "model/route.h"

class StepCost {
 public:
  double total(const Route& route);

 private:
  std::vector<Path> last_;
  std::vector<double> lengths_;
};
