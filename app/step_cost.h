// The cost line of the step display, computed again only for the routes
// that changed since the last step.
//
// total() equals Route::length() bit for bit: the same path lengths, summed
// in the same order or (whole numbers, below) exactly; a route that did not
// change keeps the length computed before. The changed routes are those a
// StepChangeFinder found for the step: the finder the step picture shares,
// or one of this cost's own.
// While every length is a whole number and their total stays within 2^53,
// any order of adding gives the exact total, so the total is kept as an
// integer and updated by the changed routes alone; a length with a 45°
// step brings back the sum in order. Cost per step: the lengths of the
// changed routes, plus (with a 45° step somewhere) the sum; memory: a
// length per route (the solution's copy is the finder's).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/geometry/route.h"
#include "model/geometry/step_change_finder.h"

class StepCost {
 public:
  // The total of the step that `changes` has just found (after its find(),
  // before its finish()).
  double total(const Route& route, const StepChangeFinder& changes);
  // The same with a finder of this cost's own, for a cost line alone.
  double total(const Route& route);

 private:
  void take(size_t id, const Path& path);
  // Moves route `id`'s length in or out of the whole-number total.
  void count(double length, int sign);

  std::vector<double> lengths_;
  unsigned __int128 whole_total_ = 0;  // of the lengths that are whole numbers
  size_t not_whole_ = 0;               // lengths that are not
  std::unique_ptr<StepChangeFinder> own_;
};
