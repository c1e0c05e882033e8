/*
 * Judges a set of routes in two passes and turns what it finds into report lines. The first pass
 * tests each route alone and records in `walkable` whether its points may be stepped through; the
 * second claims grid points in a bitmap, route by route, and collects clashes to be named at the
 * end. Both the walk and the later owner search rely on that flag, so the shape pass must come
 * first. The points of only one route are held at a time, so the `route` callback may decode each
 * one into the same buffer.
 */
#include "input/solution_check.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string point_text(int64_t x, int64_t y) {
  return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

std::string route_name(size_t k) { return "route " + std::to_string(k + 1); }

int sign(int64_t v) { return (v > 0) - (v < 0); }

// The grid and node positions of the array, in 64 bits.
struct Geometry {
  int64_t grid_x, grid_y, node_count;
  int64_t node_y, step_x, step_y;

  // A node count that is not positive gives node_count 0, so no route is checked and pin() never
  // divides by a zero node_y. The >= 0 tests keep the interval's divisor at 1 or more.
  explicit Geometry(const Route& r)
      : grid_x(r.grid_x),
        grid_y(r.grid_y),
        node_count(r.node_x > 0 && r.node_y > 0 ? int64_t(r.node_x) * r.node_y : 0),
        node_y(r.node_y),
        // The interval, as Route::_node2grid derives it.
        step_x(r.node_x >= 0 ? r.grid_x / (int64_t(r.node_x) + 1) : 0),
        step_y(r.node_y >= 0 ? r.grid_y / (int64_t(r.node_y) + 1) : 0) {}

  // Ids run along y first. With a 9x8 grid and 2x3 nodes the steps are 3 and 2, so id 4 lies at x
  // = 3 * (4 / 3 + 1) = 6, y = 2 * (4 % 3 + 1) = 4.
  void pin(size_t id, int64_t& x, int64_t& y) const {
    x = step_x * (int64_t(id) / node_y + 1);
    y = step_y * (int64_t(id) % node_y + 1);
  }
  bool inside(const Vertex& v) const { return v.x >= 0 && v.y >= 0 && v.x < grid_x && v.y < grid_y; }
  bool on_border(const Vertex& v) const {
    return v.x == 0 || v.y == 0 || v.x == grid_x - 1 || v.y == grid_y - 1;
  }
};

// One route's own problems (pin, border, bounds, step shapes). Returns
// whether its points can be walked on the grid.
bool check_route_shape(const Geometry& g, size_t k, RoutePoints r, ProblemReport& report) {
  if (r.size < 2) {
    report.add(route_name(k) + (r.size == 0 ? " is empty" : " has a single point; a route needs two or more"));
    return false;
  }
  int64_t px, py;
  g.pin(k, px, py);
  const Vertex& first = r.data[0];
  // A wrong start is reported without returning, since such a route can still be walked and
  // compared with the others.
  if (first.x != px || first.y != py)
    report.add(route_name(k) + " starts at " + point_text(first.x, first.y) + ", not at its pin " +
               point_text(px, py));
  for (size_t i = 0; i < r.size; ++i) {
    if (!g.inside(r.data[i])) {
      report.add(route_name(k) + " leaves the " + std::to_string(g.grid_x) + "x" +
                 std::to_string(g.grid_y) + " grid at " + point_text(r.data[i].x, r.data[i].y));
      return false;
    }
  }
  for (size_t i = 1; i < r.size; ++i) {
    const int64_t dx = int64_t(r.data[i].x) - r.data[i - 1].x;
    const int64_t dy = int64_t(r.data[i].y) - r.data[i - 1].y;
    // walk() moves both coordinates at once until they meet the corner together; a step such as
    // (3,1) would pass it and never end. A repeated point (0,0) is let through and adds no steps.
    if (dx != 0 && dy != 0 && dx != dy && dx != -dy) {
      report.add(route_name(k) + ": the step from " + point_text(r.data[i - 1].x, r.data[i - 1].y) +
                 " to " + point_text(r.data[i].x, r.data[i].y) +
                 " is neither straight nor at 45 degrees");
      return false;
    }
  }
  const Vertex& last = r.data[r.size - 1];
  if (!g.on_border(last))
    report.add(route_name(k) + " ends at " + point_text(last.x, last.y) +
               ", inside the grid, not on its border");
  return true;
}

// Calls visit(x, y) for every grid point the route covers, in order: its
// first point, then each step of each segment (a joint once).
template <typename Visit>
bool walk(RoutePoints r, Visit visit) {
  int64_t x = r.data[0].x, y = r.data[0].y;
  if (!visit(x, y)) return false;
  for (size_t i = 1; i < r.size; ++i) {
    const int64_t cx = r.data[i].x, cy = r.data[i].y;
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
  if (r.data[0].x == tx && r.data[0].y == ty) return true;
  for (size_t i = 1; i < r.size; ++i) {
    const int64_t ax = r.data[i - 1].x, ay = r.data[i - 1].y;
    const int64_t dx = int64_t(r.data[i].x) - ax, dy = int64_t(r.data[i].y) - ay;
    const int64_t len = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    const int64_t ox = tx - ax, oy = ty - ay;
    const int64_t t = std::max(ox < 0 ? -ox : ox, oy < 0 ? -oy : oy);
    // t >= 1 leaves out the segment's start, which the previous segment or the test of the first
    // point has handled. From (2,2) to (5,5), the target (4,4) gives t = 2 and matches; (4,3) also
    // gives t = 2 but fails on y.
    if (t >= 1 && t <= len && ox == t * sign(dx) && oy == t * sign(dy)) return true;
  }
  return false;
}

struct Clash {
  size_t route;
  int64_t x, y;
};

// Names, for the clashes that will be shown, the first route that covers
// the point; a route clashing with itself passes the point twice.
void report_clashes(const std::vector<Clash>& clashes, size_t route_count,
                    const std::function<RoutePoints(size_t)>& route, const std::vector<bool>& walkable,
                    ProblemReport& report) {
  // The owner search goes through all earlier routes, so it is done only for as many clashes as
  // the report has room for.
  const size_t named = std::min(clashes.size(), report.room());
  for (size_t c = 0; c < clashes.size(); ++c) {
    const Clash& clash = clashes[c];
    std::string where = point_text(clash.x, clash.y);
    if (c >= named) {
      report.add(route_name(clash.route) + ": grid point " + where + " lies on another route");
      continue;
    }
    size_t owner = clash.route;
    for (size_t m = 0; m < clash.route && m < route_count; ++m) {
      if (walkable[m] && covers(route(m), clash.x, clash.y)) {
        owner = m;
        break;
      }
    }
    if (owner == clash.route)
      report.add(route_name(clash.route) + " passes grid point " + where + " twice");
    else
      report.add(route_name(clash.route) + ": grid point " + where + " lies on " + route_name(owner) +
                 " too");
  }
}

}  // namespace

int64_t solution_check_bytes(int64_t grid_x, int64_t grid_y) {
  if (grid_x < 1 || grid_y < 1) return 0;
  // Adding 7 before dividing rounds up to whole bytes: 97x61 is 5917 bits, hence 740 bytes.
  return int64_t((double(grid_x) * double(grid_y) + 7) / 8);
}

bool check_solution(const Route& geometry, size_t route_count,
                    const std::function<RoutePoints(size_t)>& route, int64_t memory_budget,
                    ProblemReport& report) {
  const Geometry g(geometry);
  const size_t pins = size_t(g.node_count);
  if (route_count != pins)
    report.add("the file holds " + std::to_string(route_count) + " routes for the " +
               std::to_string(pins) + " pins of the " + std::to_string(geometry.node_x) + "x" +
               std::to_string(geometry.node_y) + " array");
  // When the counts differ, only routes that have a pin are checked, and surplus ones are left out
  // of the occupancy too.
  const size_t checked = std::min(route_count, pins);
  std::vector<bool> walkable(checked);
  for (size_t k = 0; k < checked; ++k) walkable[k] = check_route_shape(g, k, route(k), report);

  // The shape problems are already in the report here; false means only that routes were not
  // compared.
  if (solution_check_bytes(g.grid_x, g.grid_y) > memory_budget) return false;
  std::vector<bool> taken(size_t(std::max<int64_t>(g.grid_x, 0) * std::max<int64_t>(g.grid_y, 0)));
  std::vector<Clash> clashes;
  for (size_t k = 0; k < checked; ++k) {
    if (!walkable[k]) continue;
    // The first point already taken is reported; the rest of the route is
    // not claimed, so one overlap gives one line.
    walk(route(k), [&](int64_t x, int64_t y) {
      // The index stays in range because a walkable route has all its corners inside the grid, and
      // so all points between them. The reference type is needed to write the packed bit; a plain
      // bool would be a copy and the claim would be lost.
      std::vector<bool>::reference bit = taken[size_t(x * g.grid_y + y)];
      if (bit) {
        clashes.push_back({k, x, y});
        return false;
      }
      bit = true;
      return true;
    });
  }
  report_clashes(clashes, checked, route, walkable, report);
  return true;
}
