// The cost line of the step display, computed again only for the routes
// that changed since the last step.
//
// total() equals Route::length() bit for bit: the same path lengths, summed
// in the same order or (whole numbers, below) exactly; a route whose points
// are unchanged keeps the length computed before. The changed routes are the solver's list
// (Route::step_changes) when it has one for this step and the last step
// was seen here, else those whose points differ from the copy kept.
// While every length is a whole number and their total stays within 2^53,
// any order of adding gives the exact total, so the total is kept as an
// integer and updated by the changed routes alone; a length with a 45°
// step brings back the sum in order. Cost per step: the lengths of the
// changed routes, plus (with a 45° step somewhere) the sum, plus (without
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
  // Moves route `id`'s length in or out of the whole-number total.
  void count(double length, int sign);

  std::vector<Path> last_;
  std::vector<double> lengths_;
  unsigned __int128 whole_total_ = 0;  // of the lengths that are whole numbers
  size_t not_whole_ = 0;               // lengths that are not
  const Route* source_ = nullptr;  // the route of the last step
  uint64_t serial_ = 0;            // and its step_changes serial then
};
