#include "model/check/shared_point_names.h"

#include <algorithm>

#include "model/geometry/band_sweep.h"

namespace {

// Every visit of a shared point: the point, the route, its walk position.
struct Visit {
  uint64_t point;
  uint64_t route;
  int64_t pos;
  bool operator<(const Visit& o) const {
    if (point != o.point) return point < o.point;
    return route != o.route ? route < o.route : pos < o.pos;
  }
};

int64_t magnitude(int64_t v) { return v < 0 ? -v : v; }

// Calls f(v - base) for every value v of the sorted `points` from base + a
// to base + b (a and b in either order).
template <class F>
void each_in(const std::vector<uint64_t>& points, uint64_t base, int64_t a, int64_t b, F f) {
  auto it = std::lower_bound(points.begin(), points.end(), base + uint64_t(std::min(a, b)));
  for (; it != points.end() && *it <= base + uint64_t(std::max(a, b)); ++it) f(int64_t(*it - base));
}

// The visits of the (sorted, distinct) shared points, found run by run.
std::vector<Visit> visits_of(const OverlapRoutes& routes, const SweptGrid& g, const std::vector<uint64_t>& shared,
                             size_t room) {
  const int64_t gx = g.grid_x, gy = g.grid_y;
  std::vector<uint64_t> by_row;  // the same points numbered row by row
  std::vector<bool> row_hit(static_cast<size_t>(gy)), column_hit(static_cast<size_t>(gx));
  for (uint64_t p : shared) {
    const int64_t x = int64_t(p) / gy, y = int64_t(p) % gy;
    by_row.push_back(uint64_t(y * gx + x));
    row_hit[size_t(y)] = true;
    column_hit[size_t(x)] = true;
  }
  std::sort(by_row.begin(), by_row.end());
  std::vector<Visit> visits;
  auto visit = [&](int64_t x, int64_t y, uint64_t route, int64_t pos) {
    if (visits.size() >= room) throw TooManyShared();
    visits.push_back({uint64_t(x * gy + y), route, pos});
  };
  std::vector<Vertex> buffer;
  const std::vector<bool>& walkable = *routes.walkable;
  for (size_t k = 0; k < walkable.size(); ++k) {
    if (!walkable[k]) continue;
    for_each_run(
        routes, k, buffer, g,
        [&](int64_t y, int64_t xa, int64_t xb, int64_t pos) {
          if (row_hit[size_t(y)])
            each_in(by_row, uint64_t(y * gx), xa, xb, [&](int64_t x) { visit(x, y, k, pos + magnitude(x - xa)); });
        },
        [&](int64_t x, int64_t ya, int64_t yb, int64_t pos) {
          if (column_hit[size_t(x)])
            each_in(shared, uint64_t(x * gy), ya, yb, [&](int64_t y) { visit(x, y, k, pos + magnitude(y - ya)); });
        });
  }
  std::sort(visits.begin(), visits.end());
  return visits;
}

// A route meeting an earlier one (or itself) at a point of its walk.
struct Meeting {
  uint64_t route, owner;
  int64_t pos;
  uint64_t point;
};

// Per point, each route's first visit meets every earlier route there, and
// its second visit meets itself.
std::vector<Meeting> meetings_of(const std::vector<Visit>& visits, size_t room) {
  std::vector<Meeting> meetings;
  auto meet = [&](const Visit& v, uint64_t owner) {
    if (meetings.size() >= room) throw TooManyShared();
    meetings.push_back({v.route, owner, v.pos, v.point});
  };
  std::vector<uint64_t> routes_here;  // distinct routes of the point so far
  for (size_t i = 0; i < visits.size(); ++i) {
    const Visit& v = visits[i];
    const bool new_point = i == 0 || visits[i - 1].point != v.point;
    if (new_point) routes_here.clear();
    if (!new_point && visits[i - 1].route == v.route) {
      // Later visits of one route sort after its first: the second meets it.
      if (i < 2 || visits[i - 2].point != v.point || visits[i - 2].route != v.route) meet(v, v.route);
      continue;
    }
    for (uint64_t owner : routes_here) meet(v, owner);
    routes_here.push_back(v.route);
  }
  return meetings;
}

}  // namespace

std::vector<SharedPoint> name_shared_points(const OverlapRoutes& routes, const SweptGrid& g,
                                            const std::vector<uint64_t>& shared, size_t room) {
  std::vector<Meeting> meetings = meetings_of(visits_of(routes, g, shared, room), room);
  // The first meeting of each pair of routes.
  std::sort(meetings.begin(), meetings.end(), [](const Meeting& a, const Meeting& b) {
    if (a.route != b.route) return a.route < b.route;
    return a.owner != b.owner ? a.owner < b.owner : a.pos < b.pos;
  });
  meetings.erase(std::unique(meetings.begin(), meetings.end(),
                             [](const Meeting& a, const Meeting& b) { return a.route == b.route && a.owner == b.owner; }),
                 meetings.end());
  std::sort(meetings.begin(), meetings.end(), [](const Meeting& a, const Meeting& b) {
    if (a.route != b.route) return a.route < b.route;
    return a.pos != b.pos ? a.pos < b.pos : a.owner < b.owner;
  });
  std::vector<SharedPoint> found;
  found.reserve(meetings.size());
  for (const Meeting& m : meetings) {
    int64_t x = int64_t(m.point) / g.grid_y, y = int64_t(m.point) % g.grid_y;
    if (g.across) std::swap(x, y);
    found.push_back({size_t(m.route), x, y, size_t(m.owner)});
  }
  return found;
}
