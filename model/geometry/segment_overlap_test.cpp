#include "model/geometry/segment_overlap.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/check/solution_check.h"
#include "testing/overlap_reference.h"
#include "testing/test_routes.h"

namespace {

using Points = std::vector<Vertex>;

struct Grid {
  int nx, ny, gx, gy;
};

// The lines of a check of `routes` on grid `g`, by `method`; segments in
// bands of at most `band_runs` runs on `threads` threads.
enum class OverlapMethod { segments, list };

std::string lines(const std::vector<Points>& routes, Grid g, OverlapMethod method, int64_t band_runs = 0,
                  int threads = 1) {
  FixedRoute geometry;
  geometry.node_x = g.nx;
  geometry.node_y = g.ny;
  geometry.grid_x = g.gx;
  geometry.grid_y = g.gy;
  const CheckedRoutes checked{routes.size(),
                              [&routes](size_t k, std::vector<Vertex>&) {
                                return RoutePoints(routes[k].data(), routes[k].size());
                              },
                              nullptr};
  ProblemReport report;
  std::string skipped;
  if (band_runs == 0) {
    skipped = check_solution(geometry, checked, int64_t(256) << 20, report, threads,
                             method == OverlapMethod::list ? point_by_point(PointByPoint::list) : SharedPointFinder());
  } else {
    // The sweep alone, with its bands forced small.
    std::vector<bool> walkable(routes.size(), true);
    const OverlapRoutes overlap{g.gx, g.gy, checked.points, &walkable, nullptr, band_runs};
    std::vector<SharedPoint> found;
    skipped = find_shared_points(overlap, int64_t(256) << 20, threads, found);
    for (const SharedPoint& p : found)
      report.add(std::to_string(p.route) + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
                 std::to_string(p.owner));
  }
  std::ostringstream out;
  report.print(out);
  return skipped + out.str();
}

// Random routes from the pins of an nx x ny array at interval k: runs of
// 1 to `longest` units in the eight directions, kept inside the grid.
std::vector<Points> random_routes(std::mt19937& random, Grid g, int k, int runs, int longest) {
  const Vertex steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  std::vector<Points> routes;
  for (int id = 0; id < g.nx * g.ny; ++id) {
    Points r = {Vertex(k * (id / g.ny + 1), k * (id % g.ny + 1))};
    for (int n = int(random() % unsigned(runs + 1)); n > 0; --n) {
      const Vertex step = steps[random() % 8];
      const int length = 1 + int(random() % unsigned(longest));
      const Vertex next(r.back().x + step.x * length, r.back().y + step.y * length);
      if (next.x < 0 || next.y < 0 || next.x >= g.gx || next.y >= g.gy) break;
      r.push_back(next);
    }
    routes.push_back(r);
  }
  return routes;
}

TEST(SegmentOverlap, SameLinesAsThePointByPointWalk) {
  // Random routes share points with others and with themselves, along
  // rows, columns and diagonals and across them.
  std::mt19937 random(29);
  const Grid small{2, 2, 7, 7}, large{4, 3, 41, 33};
  int shared = 0, twice = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const bool big = trial % 2 == 1;
    const Grid g = big ? large : small;
    const std::vector<Points> routes = random_routes(random, g, big ? 8 : 2, 6, big ? 12 : 3);
    const std::string list = lines(routes, g, OverlapMethod::list);
    EXPECT_EQ(lines(routes, g, OverlapMethod::segments), list) << "trial " << trial;
    EXPECT_EQ(lines(routes, g, OverlapMethod::segments, 0, 2), list) << "trial " << trial << ", two threads";
    if (list.find(" too\n") != std::string::npos) ++shared;
    if (list.find(" twice\n") != std::string::npos) ++twice;
  }
  EXPECT_GT(shared, 100);
  EXPECT_GT(twice, 50);
}

TEST(SegmentOverlap, BadStepsLeaveTheRestCompared) {
  // Routes with bent steps, steps off the grid and repeated points among
  // their sound segments: the sound segments' shared points are the walk's.
  std::mt19937 random(37);
  const Grid g{4, 3, 41, 33};
  int shared = 0, bad = 0;
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<Points> routes = random_routes(random, g, 8, 6, 12);
    for (Points& r : routes) {
      if (r.size() < 2 || random() % 2 == 0) continue;
      const size_t at = 1 + random() % (r.size() - 1);
      const int kind = int(random() % 3);
      const Vertex v = r[at - 1];
      if (kind == 0) r.insert(r.begin() + long(at), Vertex(v.x + 1, v.y + 2));      // bent
      if (kind == 1) r.insert(r.begin() + long(at), Vertex(v.x, -3 - int(random() % 5)));  // off the grid
      if (kind == 2) r.insert(r.begin() + long(at), v);                              // repeated
      ++bad;
    }
    // Every pair, not only the lines a report shows.
    std::vector<bool> walkable(routes.size(), true);
    const OverlapRoutes overlap{g.gx, g.gy, [&routes](size_t k, std::vector<Vertex>&) {
                                  return RoutePoints(routes[k].data(), routes[k].size());
                                }, &walkable, nullptr};
    std::vector<SharedPoint> swept, walked;
    ASSERT_EQ(find_shared_points(overlap, int64_t(256) << 20, 2, swept), "");
    ASSERT_EQ(point_by_point(PointByPoint::list)(overlap, int64_t(256) << 20, 1, walked), "");
    ASSERT_EQ(swept.size(), walked.size()) << "trial " << trial;
    for (size_t i = 0; i < swept.size(); ++i) {
      EXPECT_EQ(swept[i].route, walked[i].route) << "trial " << trial << ", pair " << i;
      EXPECT_EQ(swept[i].owner, walked[i].owner) << "trial " << trial << ", pair " << i;
      EXPECT_EQ(swept[i].x, walked[i].x) << "trial " << trial << ", pair " << i;
      EXPECT_EQ(swept[i].y, walked[i].y) << "trial " << trial << ", pair " << i;
    }
    shared += int(swept.size());
  }
  EXPECT_GT(bad, 500);
  EXPECT_GT(shared, 1000);
}

TEST(SegmentOverlap, BandsAndThreadsFindTheSamePoints) {
  // The sweep's own findings, whole and in bands of a few runs: rows that
  // cross band borders, several bands per thread.
  std::mt19937 random(31);
  const Grid g{4, 3, 41, 33};
  for (int trial = 0; trial < 200; ++trial) {
    const std::vector<Points> routes = random_routes(random, g, 8, 6, 12);
    const std::string whole = lines(routes, g, OverlapMethod::segments, int64_t(1) << 40);
    for (int64_t band : {1, 3, 17})
      for (int threads : {1, 2})
        EXPECT_EQ(lines(routes, g, OverlapMethod::segments, band, threads), whole)
            << "trial " << trial << ", bands of " << band << ", " << threads << " threads";
  }
}

TEST(SegmentOverlap, SoundRoutesShareNothing) {
  // Combs of long runs that pass close by each other, joints and ends
  // included: nothing shared, in one band or many.
  const Grid g{1, 1, 9, 9};
  const std::vector<Points> routes = {
      {{0, 0}, {8, 0}, {8, 2}, {0, 2}, {0, 4}, {8, 4}},
      {{1, 1}, {7, 1}},
      {{1, 3}, {1, 3}},
      {{0, 5}, {3, 8}, {3, 6}, {4, 5}, {8, 5}, {8, 8}, {4, 8}},
  };
  for (int64_t band : {int64_t(1), int64_t(1) << 40})
    EXPECT_EQ(lines(routes, g, OverlapMethod::segments, band), "") << "bands of " << band;
}

}  // namespace
