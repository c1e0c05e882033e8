#include "model/check/solution_check.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "model/geometry/crossings.h"
#include "model/geometry/pin_grid.h"
#include "model/geometry/route_runs.h"
#include "model/threads/thread_team.h"

namespace {

std::string point_text(int64_t x, int64_t y) {
  return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

std::string route_name(size_t k) { return "route " + std::to_string(k + 1); }
std::string route_name(const CheckedRoutes& routes, size_t k) { return routes.name ? routes.name(k) : route_name(k); }

// "line 6: " before a problem of route k, when the routes have places.
std::string where(const CheckedRoutes& routes, size_t k) {
  return routes.place ? routes.place(k) + ": " : std::string();
}

// What the per-route pass learns of a route besides its lines.
enum Shape : char {
  kNotCompared = 0,  // no points
  kClean = 1,        // every step walkable (route_runs.h)
  kBadSteps = 2,     // some step bent, repeated or with an end off the grid
};

// Route k's own problems (pin, grid, repeats, step shapes, border), one
// line per kind, in one pass over its points; adds its walkable diagonal
// unit steps to `diagonals`.
Shape check_route_shape(const PinGrid& g, const CheckedRoutes& routes, size_t k, RoutePoints r,
                        ProblemReport& report, int64_t& diagonals) {
  // Named only when a problem is found: most routes have none.
  auto name = [&routes, k] { return where(routes, k) + route_name(routes, k); };
  if (r.size() == 0) {
    if (!routes.may_be_empty || !routes.may_be_empty(k)) report.add(name() + " is empty");
    return kNotCompared;
  }
  if (r.size() == 1) {
    report.add(name() + " has a single point; a route needs two or more");
    return kBadSteps;
  }
  const Vertex first = r[0];
  if (!g.is_pin(int64_t(k), first))
    report.add(name() + " starts at " + point_text(first.x, first.y) + ", not at its pin " +
               point_text(g.pin_x(int64_t(k)), g.pin_y(int64_t(k))));
  // The first point off the grid, repeated and ending a bent step (0: none
  // for the last two; r.size() for the first).
  size_t outside = g.inside(first) ? r.size() : 0, repeat = 0, bent = 0;
  for (size_t i = 1; i < r.size(); ++i) {
    const bool inside = g.inside(r[i]);
    if (!inside && outside == r.size()) outside = i;
    const int64_t dx = int64_t(r[i].x) - r[i - 1].x, dy = int64_t(r[i].y) - r[i - 1].y;
    if (dx == 0 && dy == 0 && repeat == 0) repeat = i;
    if (dx != 0 && dy != 0) {
      if (dx != dy && dx != -dy) {
        if (bent == 0) bent = i;
      } else if (inside && g.inside(r[i - 1])) {
        diagonals += dx < 0 ? -dx : dx;
      }
    }
  }
  if (outside < r.size())
    report.add(name() + " leaves the " + std::to_string(g.grid_x) + "x" + std::to_string(g.grid_y) +
               " grid at " + point_text(r[outside].x, r[outside].y));
  // A step to the same point covers nothing: the walks see no clash.
  if (repeat != 0) report.add(name() + " repeats the point " + point_text(r[repeat].x, r[repeat].y));
  if (bent != 0)
    report.add(name() + ": the step from " + point_text(r[bent - 1].x, r[bent - 1].y) + " to " +
               point_text(r[bent].x, r[bent].y) + " is neither straight nor at 45 degrees");
  const Vertex last = r[r.size() - 1];
  if (g.inside(last) && !g.on_border(last))
    report.add(name() + " ends at " + point_text(last.x, last.y) + ", inside the grid, not on its border");
  return outside == r.size() && bent == 0 ? kClean : kBadSteps;
}

// The per-route pass, on `threads` threads: every route's shape lines in
// route order, which routes are compared and which of them have steps
// that are not walkable, and their diagonal unit steps.
int64_t check_shapes(const PinGrid& g, const CheckedRoutes& routes, size_t checked, int threads,
                     std::vector<bool>& walkable, std::vector<bool>& bad_steps, ProblemReport& report) {
  // Parts of routes, each with its own report. The calling thread merges
  // them in order as soon as they and all before them are done: the lines
  // come as one thread would give them, and a report with a sink shows
  // them while the pass goes on.
  const size_t kPart = 4096;
  const size_t parts = (checked + kPart - 1) / kPart;
  std::vector<ProblemReport> part_reports(parts, report.part());
  std::vector<int64_t> part_diagonals(parts);
  std::unique_ptr<std::atomic<bool>[]> part_done(new std::atomic<bool>[parts]);
  for (size_t p = 0; p < parts; ++p) part_done[p].store(false, std::memory_order_relaxed);
  std::vector<char> compared(checked);
  std::atomic<size_t> next{0}, done{0};
  size_t merged = 0;
  int64_t diagonal_steps = 0;
  auto merge_done_parts = [&] {
    for (; merged < parts && part_done[merged].load(std::memory_order_acquire); ++merged) {
      report.merge(part_reports[merged]);
      part_reports[merged] = ProblemReport();
      diagonal_steps += part_diagonals[merged];
    }
  };
  if (routes.progress) routes.progress("routes", 0, int64_t(checked));
  ThreadTeam team;
  team.run(threads, [&](int t) {
    std::vector<Vertex> buffer;
    for (size_t p; !team.failed() && (p = next.fetch_add(1)) < parts;) {
      int64_t diagonals = 0;
      for (size_t k = p * kPart; k < std::min(checked, (p + 1) * kPart); ++k) {
        const RoutePoints r = routes.points(k, buffer);
        compared[k] = check_route_shape(g, routes, k, r, part_reports[p], diagonals);
      }
      part_diagonals[p] = diagonals;
      part_done[p].store(true, std::memory_order_release);
      const size_t finished = done.fetch_add(1) + 1;
      if (t != 0) continue;
      merge_done_parts();
      if (routes.progress)
        routes.progress("routes", int64_t(std::min(checked, finished * kPart)), int64_t(checked));
    }
  });
  merge_done_parts();
  for (size_t k = 0; k < checked; ++k) {
    walkable[k] = compared[k] != kNotCompared;
    bad_steps[k] = compared[k] == kBadSteps;
  }
  return diagonal_steps;
}

// One line per pair of a route and a route it shares points with.
void report_shared(const std::vector<SharedPoint>& shared, const CheckedRoutes& routes, ProblemReport& report) {
  for (const SharedPoint& s : shared) {
    const std::string point = point_text(s.x, s.y);
    const std::string name = where(routes, s.route) + route_name(routes, s.route);
    if (s.owner == s.route)
      report.add(name + " passes grid point " + point + " twice");
    else
      report.add(name + ": grid point " + point + " lies on " + route_name(routes, s.owner) + " too");
  }
}

// One line per crossing, after the place of the routes when they have one.
void report_crossings(const PinGrid& g, const CheckedRoutes& routes, const std::vector<bool>& walkable,
                      ProblemReport& report) {
  CrossingFinder finder(g.grid_y);
  std::vector<Vertex> buffer;
  for (size_t k = 0; k < walkable.size(); ++k) {
    if (!walkable[k]) continue;
    const RoutePoints r = routes.points(k, buffer);
    for (size_t i = 1; i < r.size(); ++i)
      if (CrossingFinder::diagonal_steps(r[i - 1], r[i]) > 0 && walkable_step(r[i - 1], r[i], g.grid_x, g.grid_y))
        finder.add_diagonal(k, r[i - 1], r[i]);
  }
  for (const Crossing& c : finder.crossings()) {
    std::string at;
    if (routes.place) {
      const std::string a = routes.place(c.first), b = routes.place(c.second);
      at = (a == b ? a : a + " and " + b) + ": ";
    }
    report.add(at + crossing_text(c));
  }
}

int64_t step_bytes(int64_t steps) { return steps > INT64_MAX / 16 ? INT64_MAX : 16 * steps; }

}  // namespace

std::string check_solution(const Route& geometry, const CheckedRoutes& routes, int64_t memory_budget,
                           ProblemReport& report, int threads, const SharedPointFinder& finder) {
  const PinGrid g(geometry);
  const size_t pins = size_t(g.pins());
  if (routes.count != pins) {
    // Routes past the pins are named by their place in the file.
    std::string extra;
    if (routes.count > pins && routes.place)
      extra = ": " + route_name(pins) + " (" + routes.place(pins) + ")" +
              (routes.count > pins + 1 ? " and those after it have" : " has") + " no pin";
    report.add("the file holds " + std::to_string(routes.count) + " routes for the " +
               std::to_string(pins) + " pins of the " + std::to_string(geometry.node_x) + "x" +
               std::to_string(geometry.node_y) + " array" + extra);
  }
  const size_t checked = std::min(routes.count, pins);
  std::vector<bool> walkable(checked), bad_steps(checked);
  threads = std::max(1, threads);
  // Steps inside the grid are below 2^31, so the sums stay far from
  // overflow for any number of routes a file can hold.
  const int64_t diagonal_steps = check_shapes(g, routes, checked, threads, walkable, bad_steps, report);
  if (memory_budget <= 0) return "no memory was given to compare the routes";
  if (std::find(walkable.begin(), walkable.end(), true) == walkable.end()) return std::string();
  if (step_bytes(diagonal_steps) > memory_budget)
    return "the routes' " + std::to_string(diagonal_steps) +
           " diagonal steps are too many to check for crossings in the memory available";
  std::vector<SharedPoint> shared;
  OverlapRoutes overlap{g.grid_x, g.grid_y, routes.points, &walkable, routes.stored};
  overlap.bad_steps = &bad_steps;
  overlap.progress = routes.progress;
  const int64_t budget = memory_budget - step_bytes(diagonal_steps);
  const std::string skipped = finder ? finder(overlap, budget, threads, shared)
                                     : find_shared_points(overlap, budget, threads, shared);
  if (!skipped.empty()) return skipped;
  report_shared(shared, routes, report);
  if (diagonal_steps > 0) report_crossings(g, routes, walkable, report);
  return std::string();
}
