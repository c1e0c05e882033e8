#include "model/solution_check.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/crossings.h"
#include "model/pin_grid.h"

namespace {

std::string point_text(int64_t x, int64_t y) {
  return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

std::string route_name(size_t k) { return "route " + std::to_string(k + 1); }


// "line 6: " before a problem of route k, when the routes have places.
std::string where(const CheckedRoutes& routes, size_t k) {
  return routes.place ? routes.place(k) + ": " : std::string();
}

int sign(int64_t v) { return (v > 0) - (v < 0); }

// One route's own problems (pin, border, bounds, step shapes). Returns
// whether its points can be walked on the grid.
bool check_route_shape(const PinGrid& g, const CheckedRoutes& routes, size_t k, RoutePoints r,
                       ProblemReport& report) {
  // Named only when a problem is found: most routes have none.
  auto name = [&routes, k] { return where(routes, k) + route_name(k); };
  if (r.size() < 2) {
    report.add(name() + (r.size() == 0 ? " is empty" : " has a single point; a route needs two or more"));
    return false;
  }
  const Vertex first = r[0];
  if (!g.is_pin(int64_t(k), first))
    report.add(name() + " starts at " + point_text(first.x, first.y) + ", not at its pin " +
               point_text(g.pin_x(int64_t(k)), g.pin_y(int64_t(k))));
  for (size_t i = 0; i < r.size(); ++i) {
    if (!g.inside(r[i])) {
      report.add(name() + " leaves the " + std::to_string(g.grid_x) + "x" +
                 std::to_string(g.grid_y) + " grid at " + point_text(r[i].x, r[i].y));
      return false;
    }
  }
  for (size_t i = 1; i < r.size(); ++i) {
    const int64_t dx = int64_t(r[i].x) - r[i - 1].x;
    const int64_t dy = int64_t(r[i].y) - r[i - 1].y;
    // A step to the same point covers nothing: the walks see no clash.
    if (dx == 0 && dy == 0) report.add(name() + " repeats the point " + point_text(r[i].x, r[i].y));
    if (dx != 0 && dy != 0 && dx != dy && dx != -dy) {
      report.add(name() + ": the step from " + point_text(r[i - 1].x, r[i - 1].y) +
                 " to " + point_text(r[i].x, r[i].y) +
                 " is neither straight nor at 45 degrees");
      return false;
    }
  }
  const Vertex last = r[r.size() - 1];
  if (!g.on_border(last))
    report.add(name() + " ends at " + point_text(last.x, last.y) +
               ", inside the grid, not on its border");
  return true;
}

// Calls visit(x, y) for every grid point the route covers, in order: its
// first point, then each step of each segment (a joint once).
template <typename Visit>
bool walk(RoutePoints r, Visit visit) {
  int64_t x = r[0].x, y = r[0].y;
  if (!visit(x, y)) return false;
  for (size_t i = 1; i < r.size(); ++i) {
    const int64_t cx = r[i].x, cy = r[i].y;
    const int sx = sign(cx - x), sy = sign(cy - y);
    while (x != cx || y != cy) {
      x += sx;
      y += sy;
      if (!visit(x, y)) return false;
    }
  }
  return true;
}

// Whether the route covers (tx, ty), judged segment by segment.
bool covers(RoutePoints r, int64_t tx, int64_t ty) {
  if (r[0].x == tx && r[0].y == ty) return true;
  for (size_t i = 1; i < r.size(); ++i) {
    const int64_t ax = r[i - 1].x, ay = r[i - 1].y;
    const int64_t dx = int64_t(r[i].x) - ax, dy = int64_t(r[i].y) - ay;
    const int64_t len = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    const int64_t ox = tx - ax, oy = ty - ay;
    const int64_t t = std::max(ox < 0 ? -ox : ox, oy < 0 ? -oy : oy);
    if (t >= 1 && t <= len && ox == t * sign(dx) && oy == t * sign(dy)) return true;
  }
  return false;
}

// The grid points the route covers, joints once (its first point included).
int64_t covered_points(RoutePoints r) {
  int64_t n = 1;
  for (size_t i = 1; i < r.size(); ++i) {
    const int64_t dx = int64_t(r[i].x) - r[i - 1].x;
    const int64_t dy = int64_t(r[i].y) - r[i - 1].y;
    n += std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
  }
  return n;
}

// Two ways to find the points covered twice, with the same result: a
// bitmap of the grid (one bit per grid point) or a sorted list of the
// covered points (16 bytes each), whichever takes less memory.
int64_t list_bytes(int64_t points) { return points > INT64_MAX / 16 ? INT64_MAX : 16 * points; }

// Why the routes cannot be walked, or empty.
// The points limit goes first, so that its line does not depend on the
// memory of the machine.
std::string walk_problem(const PinGrid& g, int64_t points, int64_t diagonal_bytes, int64_t memory_budget) {
  if (points > kMaxCheckedPoints)
    return "the routes cover " + std::to_string(points) + " grid points, more than the " +
           std::to_string(kMaxCheckedPoints) + " the check for overlapping routes walks";
  if (std::min(solution_check_bytes(g.grid_x, g.grid_y), list_bytes(points)) > memory_budget - diagonal_bytes)
    return "the grid of " + std::to_string(g.grid_x) + "x" + std::to_string(g.grid_y) +
           " points is too large to check for overlapping routes in the memory available";
  return std::string();
}

const size_t kUnknown = SIZE_MAX;

// A route's first point covered before; owners unknown on a bitmap.
using Clash = SharedPoint;

// Clashes found on a bitmap, in route order, owners unknown.
std::vector<Clash> bitmap_clashes(const PinGrid& g, const RouteSource& route,
                                  const std::vector<bool>& walkable) {
  std::vector<bool> taken(size_t(g.grid_x * g.grid_y));
  std::vector<Clash> clashes;
  std::vector<Vertex> buffer;
  for (size_t k = 0; k < walkable.size(); ++k) {
    if (!walkable[k]) continue;
    bool clashed = false;
    walk(route(k, buffer), [&](int64_t x, int64_t y) {
      std::vector<bool>::reference bit = taken[size_t(x * g.grid_y + y)];
      if (bit && !clashed) clashes.push_back({k, x, y, kUnknown});
      clashed = clashed || bit;
      bit = true;
      return true;
    });
  }
  return clashes;
}

// Clashes found by sorting the covered points, in route order, owners known.
std::vector<Clash> list_clashes(const PinGrid& g, const RouteSource& route,
                                const std::vector<bool>& walkable) {
  struct Visit {
    uint64_t point, seq;
    bool operator<(const Visit& o) const { return point != o.point ? point < o.point : seq < o.seq; }
  };
  std::vector<Visit> visits;
  std::vector<uint64_t> first_seq;  // per walked route: its first visit
  std::vector<size_t> walked;       // per walked route: its index
  std::vector<Vertex> buffer;
  for (size_t k = 0; k < walkable.size(); ++k) {
    if (!walkable[k]) continue;
    first_seq.push_back(visits.size());
    walked.push_back(k);
    walk(route(k, buffer), [&](int64_t x, int64_t y) {
      visits.push_back({uint64_t(x * g.grid_y + y), visits.size()});
      return true;
    });
  }
  auto route_of = [&](uint64_t seq) {
    return walked[size_t(std::upper_bound(first_seq.begin(), first_seq.end(), seq) - first_seq.begin()) - 1];
  };
  std::sort(visits.begin(), visits.end());
  std::vector<Clash> best(walkable.size(), Clash{kUnknown, 0, 0, kUnknown});
  std::vector<uint64_t> best_seq(walkable.size(), UINT64_MAX);
  size_t first = 0;  // the first visit of the current point
  for (size_t i = 1; i < visits.size(); ++i) {
    if (visits[i].point != visits[i - 1].point) {
      first = i;
      continue;
    }
    const size_t k = route_of(visits[i].seq);
    if (visits[i].seq < best_seq[k]) {
      best_seq[k] = visits[i].seq;
      best[k] = {k, int64_t(visits[i].point / uint64_t(g.grid_y)),
                 int64_t(visits[i].point % uint64_t(g.grid_y)), route_of(visits[first].seq)};
    }
  }
  std::vector<Clash> clashes;
  for (const Clash& c : best)
    if (c.route != kUnknown) clashes.push_back(c);
  return clashes;
}

// One line per clash; owners not yet known are looked up for the lines
// that will be shown (a route clashing with itself passes the point twice).
void report_clashes(std::vector<Clash> clashes, const CheckedRoutes& routes,
                    const std::vector<bool>& walkable, ProblemReport& report) {
  const RouteSource& route = routes.points;
  const size_t named = std::min(clashes.size(), report.room());
  std::vector<Vertex> buffer;
  for (size_t c = 0; c < clashes.size(); ++c) {
    Clash& clash = clashes[c];
    for (size_t m = 0; c < named && clash.owner == kUnknown && m <= clash.route; ++m)
      if (m == clash.route || (walkable[m] && covers(route(m, buffer), clash.x, clash.y))) clash.owner = m;
    const std::string point = point_text(clash.x, clash.y);
    const std::string name = where(routes, clash.route) + route_name(clash.route);
    if (clash.owner == kUnknown)
      report.add(name + ": grid point " + point + " lies on another route");
    else if (clash.owner == clash.route)
      report.add(name + " passes grid point " + point + " twice");
    else
      report.add(name + ": grid point " + point + " lies on " + route_name(clash.owner) + " too");
  }
}

// The unit steps of the route's diagonal segments.
int64_t diagonal_steps_of(RoutePoints r) {
  int64_t n = 0;
  for (size_t i = 1; i < r.size(); ++i) n += CrossingFinder::diagonal_steps(r[i - 1], r[i]);
  return n;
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
      if (CrossingFinder::diagonal_steps(r[i - 1], r[i]) > 0)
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

}  // namespace

int64_t solution_check_bytes(int64_t grid_x, int64_t grid_y) {
  if (grid_x < 1 || grid_y < 1) return 0;
  return int64_t((double(grid_x) * double(grid_y) + 7) / 8);
}

std::string check_solution(const Route& geometry, const CheckedRoutes& routes, int64_t memory_budget,
                           ProblemReport& report, OverlapMethod method, int threads) {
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
  std::vector<bool> walkable(checked);
  // Steps inside the grid are below 2^31, so the sums stay far from
  // overflow for any number of routes a file can hold.
  int64_t points = 0, diagonal_steps = 0;
  std::vector<Vertex> buffer;
  for (size_t k = 0; k < checked; ++k) {
    const RoutePoints r = routes.points(k, buffer);
    walkable[k] = check_route_shape(g, routes, k, r, report);
    if (!walkable[k]) continue;
    points += covered_points(r);
    diagonal_steps += diagonal_steps_of(r);
  }
  if (memory_budget <= 0) return "no memory was given to compare the routes";
  if (points == 0) return std::string();
  if (list_bytes(diagonal_steps) > memory_budget)
    return "the routes' " + std::to_string(diagonal_steps) +
           " diagonal steps are too many to check for crossings in the memory available";
  if (method == OverlapMethod::segments) {
    std::vector<SharedPoint> shared;
    const OverlapRoutes overlap{g.grid_x, g.grid_y, routes.points, &walkable, routes.stored};
    std::string skipped = find_shared_points(overlap, memory_budget - list_bytes(diagonal_steps), threads, shared);
    if (!skipped.empty()) return skipped;
    report_clashes(std::move(shared), routes, walkable, report);
  } else {
    std::string skipped = walk_problem(g, points, list_bytes(diagonal_steps), memory_budget);
    if (!skipped.empty()) return skipped;
    report_clashes(method == OverlapMethod::bitmap ? bitmap_clashes(g, routes.points, walkable)
                                                   : list_clashes(g, routes.points, walkable),
                   routes, walkable, report);
  }
  if (diagonal_steps > 0) report_crossings(g, routes, walkable, report);
  return std::string();
}
