// The routes that changed between two steps of the step display, found
// once for all that show a step (the cost line and the step picture),
// beside the one copy of the solution that they share.
//
// find(route) takes the route as the next step and lists the changed
// routes: the solver's list (Route::step_changes) when it names the
// changes since the step this finder saw last, else every route whose
// points differ from the copy's (a memcmp per route). A step whose frame
// differs from the last one's (the first step; other node counts, grid or
// number of routes) restarts: the copy becomes the route's at once and
// every route counts as changed.
//
// Until finish(route), last() is the last step as it was, but for the
// routes a consumer has take()n, so that a consumer can read a changed
// route's old path, then take it and read the new one from the copy;
// finish() takes the changed routes left. Each changed id is listed once.
//
// Invariant: after finish(route), last() holds the route's counts, grid and
// paths. Cost: find O(changed routes) with the solver's list, else
// O(routes + the routes' points); take/finish the changed routes' points;
// memory: one copy of the solution's paths plus 5 bytes per route.
#pragma once

#include <cstdint>
#include <vector>

#include "model/geometry/route.h"

class StepChangeFinder {
 public:
  void find(const Route& route);
  bool restarted() const { return restarted_; }
  const std::vector<int>& changed() const { return changed_; }
  const Route& last() const { return last_; }
  // The copy of route `id` (a changed one) becomes the route's.
  void take(int id, const Route& route);
  void finish(const Route& route);

 private:
  void restart(const Route& route);
  void list(int id);

  // The last step: counts, grid, paths (with their board layers) and ball
  // map as the route had them.
  class Copy : public Route {
   public:
    void compute(StepCallback) override {}
  } last_;
  bool have_step_ = false;
  bool restarted_ = false;
  std::vector<int> changed_;
  std::vector<uint8_t> listed_;    // per route: in changed_
  std::vector<uint8_t> taken_;     // per route: taken since find()
  const Route* source_ = nullptr;  // the route of the last step
  uint64_t serial_ = 0;            // and its step_changes serial then
};
