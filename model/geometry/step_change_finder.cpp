/*
 * Compares a route with a kept copy and brings that copy up to date path by path. find() fills
 * changed_ from a restart, the solver's list or a comparison; take() then copies single paths and
 * finish() the remainder. Two flag arrays indexed by route id keep an id from being listed or
 * copied twice.
 */
#include "model/geometry/step_change_finder.h"

#include <cassert>

namespace {

bool same_frame(const Route& a, const Route& b) {
  return a.node_x == b.node_x && a.node_y == b.node_y && a.grid_x == b.grid_x && a.grid_y == b.grid_y &&
         a.paths.size() == b.paths.size() && a.ball_map == b.ball_map &&
         a.path_layers.size() == b.path_layers.size();
}

}  // namespace

void StepChangeFinder::find(const Route& route) {
  // Only the previous step's ids have flags set, so this loop resets them without visiting every
  // route; it must run before changed_ is cleared.
  for (int id : changed_) listed_[size_t(id)] = taken_[size_t(id)] = 0;
  changed_.clear();
  // Decided before source_ and serial_ are overwritten below. The source is compared too, since
  // another route's serial could follow by chance.
  const bool solver_list =
      have_step_ && source_ == &route && route.step_changes.listed_after(serial_) && same_frame(route, last_);
  source_ = &route;
  serial_ = route.step_changes.serial();
  restarted_ = !have_step_ || !same_frame(route, last_);
  if (restarted_) {
    restart(route);
    return;
  }
  if (solver_list) {
    for (int id : route.step_changes.ids()) list(id);
    return;
  }
  for (size_t id = 0; id < route.paths.size(); ++id)
    if (route.paths[id] != last_.paths[id]) list(int(id));
}

void StepChangeFinder::restart(const Route& route) {
  last_.node_x = route.node_x;
  last_.node_y = route.node_y;
  last_.grid_x = route.grid_x;
  last_.grid_y = route.grid_y;
  last_.paths = route.paths;
  last_.ball_map = route.ball_map;
  last_.path_layers = route.path_layers;
  have_step_ = true;
  listed_.assign(route.paths.size(), 0);
  taken_.assign(route.paths.size(), 0);
  for (size_t id = 0; id < route.paths.size(); ++id) {
    changed_.push_back(int(id));
    // Marked taken because the copy already holds the new paths, so a later take() returns at
    // once.
    listed_[id] = taken_[id] = 1;
  }
}

void StepChangeFinder::list(int id) {
  if (listed_[size_t(id)]) return;
  listed_[size_t(id)] = 1;
  changed_.push_back(id);
}

void StepChangeFinder::take(int id, const Route& route) {
  assert(listed_[size_t(id)]);
  if (taken_[size_t(id)]) return;
  taken_[size_t(id)] = 1;
  last_.paths[size_t(id)] = route.paths[size_t(id)];
  // A route's board layer changes with its path (same_frame keeps the sizes equal).
  if (size_t(id) < route.path_layers.size()) last_.path_layers[size_t(id)] = route.path_layers[size_t(id)];
}

void StepChangeFinder::finish(const Route& route) {
  for (int id : changed_) take(id, route);
  assert(route.paths.size() == last_.paths.size());
}
