/*
 * Lists where routes run over grid points that an earlier route, or the same route earlier in its
 * walk, already covers, using plain point-by-point methods to serve as a reference. Each walkable
 * route is expanded into packed point numbers, and one of two searches turns these into at most
 * one entry per route and owner, at the first meeting in walk order. Both searches sort their
 * entries by route, position in the walk and owner, so their results can be compared directly. The
 * finder handed out at the end counts the points and checks the limits before either search
 * allocates anything.
 */
#include "testing/overlap_reference.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A visit: the point (x * grid_y + y, as given, not swept) and its order.
struct Visit {
  uint64_t point;
  uint64_t seq;
};

// Every point route k covers, in walk order.
std::vector<uint64_t> points_of(const OverlapRoutes& routes, size_t k) {
  const SweptGrid g(routes.grid_x, routes.grid_y);
  std::vector<uint64_t> points;
  auto add = [&](int64_t sx, int64_t sy) {
    // Runs arrive in swept coordinates; when the sweep goes across, the axes are swapped back so
    // that point numbers refer to the grid as given.
    const int64_t x = g.across ? sy : sx, y = g.across ? sx : sy;
    points.push_back(uint64_t(x * routes.grid_y + y));
  };
  std::vector<Vertex> buffer;
  for_each_run(
      routes, k, buffer, g,
      [&](int64_t y, int64_t xa, int64_t xb, int64_t) {
        // Both ends belong to the run and it may go either way. Testing for the end before
        // stepping lets a run with xa == xb add its single point and stop.
        for (int64_t x = xa;; x += xb > xa ? 1 : -1) {
          add(x, y);
          if (x == xb) break;
        }
      },
      [&](int64_t x, int64_t ya, int64_t yb, int64_t) {
        for (int64_t y = ya;; y += yb > ya ? 1 : -1) {
          add(x, y);
          if (y == yb) break;
        }
      });
  return points;
}

// Undoes the packing of points_of: with grid_y = 10, point 34 gives x = 3, y = 4.
SharedPoint shared_at(const OverlapRoutes& routes, size_t route, uint64_t point, size_t owner) {
  return {route, int64_t(point / uint64_t(routes.grid_y)), int64_t(point % uint64_t(routes.grid_y)), owner};
}

// Pairs found with a bitmap of taken points.
std::vector<SharedPoint> bitmap_pairs(const OverlapRoutes& routes) {
  std::vector<bool> taken(size_t(routes.grid_x * routes.grid_y));
  std::vector<std::set<uint64_t>> covered(routes.walkable->size());
  std::vector<SharedPoint> found;
  for (size_t k = 0; k < covered.size(); ++k) {
    // A route skipped here keeps an empty set in covered, so it never appears as an owner either.
    if (!(*routes.walkable)[k]) continue;
    // Per owner, the first position; then in walk order.
    std::map<size_t, std::pair<size_t, uint64_t>> first;  // owner -> (position, point)
    const std::vector<uint64_t> points = points_of(routes, k);
    for (size_t i = 0; i < points.size(); ++i) {
      const uint64_t p = points[i];
      if (taken[size_t(p)]) {
        for (size_t m = 0; m < k; ++m)
          if (covered[m].count(p) != 0 && first.count(m) == 0) first[m] = {i, p};
        // The point is inserted only after this test, so a route owns a clash with itself only
        // from its second visit to a point.
        if (covered[k].count(p) != 0 && first.count(k) == 0) first[k] = {i, p};
      }
      taken[size_t(p)] = true;
      covered[k].insert(p);
    }
    std::vector<std::pair<std::pair<size_t, size_t>, uint64_t>> order;  // ((position, owner), point)
    for (const auto& f : first) order.push_back({{f.second.first, f.first}, f.second.second});
    std::sort(order.begin(), order.end());
    for (const auto& o : order) found.push_back(shared_at(routes, k, o.second, o.first.second));
  }
  return found;
}

// Pairs found by sorting every visit.
std::vector<SharedPoint> list_pairs(const OverlapRoutes& routes) {
  std::vector<Visit> visits;
  std::vector<uint64_t> first_seq;  // per walked route: its first visit
  std::vector<size_t> walked;       // per walked route: its index
  for (size_t k = 0; k < routes.walkable->size(); ++k) {
    if (!(*routes.walkable)[k]) continue;
    first_seq.push_back(visits.size());
    walked.push_back(k);
    for (uint64_t p : points_of(routes, k)) visits.push_back({p, visits.size()});
  }
  // The last start not above seq names the route. With starts 0, 4, 4, 9, seq 4 gives index 2,
  // passing over the route at index 1 that has no visits.
  auto route_of = [&](uint64_t seq) {
    return walked[size_t(std::upper_bound(first_seq.begin(), first_seq.end(), seq) - first_seq.begin()) - 1];
  };
  std::sort(visits.begin(), visits.end(),
            [](const Visit& a, const Visit& b) { return a.point != b.point ? a.point < b.point : a.seq < b.seq; });
  // (route, owner) -> its first visit.
  std::map<std::pair<size_t, size_t>, Visit> first;
  for (size_t i = 0; i < visits.size();) {
    size_t end = i;
    while (end < visits.size() && visits[end].point == visits[i].point) ++end;
    // Visits of one point are in seq order, so b is the earlier one and its route m is never after
    // k.
    for (size_t a = i; a < end; ++a)
      for (size_t b = i; b < a; ++b) {
        const size_t k = route_of(visits[a].seq), m = route_of(visits[b].seq);
        const auto key = std::make_pair(k, m);
        // Groups come in point order, not walk order, so a later group can still hold an earlier
        // visit for the same pair.
        if (first.count(key) == 0 || first[key].seq > visits[a].seq) first[key] = visits[a];
      }
    i = end;
  }
  std::vector<std::pair<std::pair<size_t, uint64_t>, size_t>> order;  // ((route, seq), owner)
  for (const auto& f : first) order.push_back({{f.first.first, f.second.seq}, f.first.second});
  std::sort(order.begin(), order.end());
  std::vector<SharedPoint> found;
  for (const auto& o : order) {
    const size_t k = o.first.first;
    found.push_back(shared_at(routes, k, first[{k, o.second}].point, o.second));
  }
  return found;
}

}  // namespace

// Rounds up to whole bytes, so 10 x 10 points take 13. Multiplying as doubles avoids overflowing
// int64_t.
int64_t bitmap_bytes(int64_t grid_x, int64_t grid_y) {
  if (grid_x < 1 || grid_y < 1) return 0;
  return int64_t((double(grid_x) * double(grid_y) + 7) / 8);
}

// The finder returns an empty string on success, otherwise the reason for refusing, with found
// left empty.
SharedPointFinder point_by_point(PointByPoint method) {
  return [method](const OverlapRoutes& routes, int64_t budget, int, std::vector<SharedPoint>& found) {
    found.clear();
    // Counted without walking first: a thin grid may hold too many.
    int64_t points = 0;
    std::vector<Vertex> buffer;
    const SweptGrid g(routes.grid_x, routes.grid_y);
    for (size_t k = 0; k < routes.walkable->size(); ++k) {
      if (!(*routes.walkable)[k]) continue;
      for_each_run(
          routes, k, buffer, g, [&](int64_t, int64_t xa, int64_t xb, int64_t) { points += std::max(xa, xb) - std::min(xa, xb) + 1; },
          [&](int64_t, int64_t ya, int64_t yb, int64_t) { points += std::max(ya, yb) - std::min(ya, yb) + 1; });
    }
    // The points limit goes first, so that its line does not depend on the
    // memory of the machine.
    if (points > kMaxCheckedPoints)
      return "the routes cover " + std::to_string(points) + " grid points, more than the " +
             std::to_string(kMaxCheckedPoints) + " the check for overlapping routes walks";
    // A visit is two 64-bit numbers, 16 bytes. The smaller of the two estimates is tested
    // whichever method was chosen, so both methods refuse the same inputs.
    const int64_t list_bytes = 16 * points;
    if (std::min(bitmap_bytes(routes.grid_x, routes.grid_y), list_bytes) > budget)
      return "the grid of " + std::to_string(routes.grid_x) + "x" + std::to_string(routes.grid_y) +
             " points is too large to check for overlapping routes in the memory available";
    found = method == PointByPoint::bitmap ? bitmap_pairs(routes) : list_pairs(routes);
    return std::string();
  };
}
