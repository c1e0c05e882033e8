/*
 * Runs check_solution on small made-up routes and compares the text of its report, often whole, so
 * the wording and order of the problem lines are pinned too. Fixtures go through check(), which
 * builds a bare geometry, picks how shared points are found and returns the report with the
 * reason, if any, why the routes were not compared. The fault fixtures vary the sound 2 x 2
 * solution and must read the same under three finders; a random test sets the two reference
 * finders against each other. The sink test calls check_solution directly, since it needs a
 * progress callback and several threads.
 */
#include "model/check/solution_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "testing/overlap_reference.h"
#include "testing/test_routes.h"

namespace {

using Points = std::vector<Vertex>;

// The worked example: a 2 x 2 array at interval 2 on a 7 x 7 grid.
const std::vector<Points> kSound = {
    {{2, 2}, {2, 0}}, {{2, 4}, {0, 4}}, {{4, 2}, {6, 2}}, {{4, 4}, {5, 4}, {5, 6}}};

// A clean report proves little by itself: shape lines are reported even when the comparison of
// routes is refused, so `skipped` has to be empty before missing clash lines mean anything.
struct Checked {
  std::string skipped;
  ProblemReport report;
  std::string text() const {
    std::ostringstream out;
    report.print(out);
    return out.str();
  }
};

// How a check finds the shared points: the product's segment sweep or a
// point-by-point reference.
enum class OverlapMethod { segments, bitmap, list };

// The defaults fit kSound. Routes beyond nx * ny have no pin and get no check of their own, so a
// fixture with another array must pass matching node counts.
Checked check(const std::vector<Points>& routes, int nx = 2, int ny = 2, int gx = 7, int gy = 7,
              int64_t budget = INT64_MAX, OverlapMethod method = OverlapMethod::segments) {
  FixedRoute geometry;
  geometry.node_x = nx;
  geometry.node_y = ny;
  geometry.grid_x = gx;
  geometry.grid_y = gy;
  Checked c;
  const CheckedRoutes checked{
      routes.size(), [&routes](size_t k, std::vector<Vertex>&) { return RoutePoints(routes[k].data(), routes[k].size()); }, nullptr};
  // An empty finder makes check_solution fall back on find_shared_points, the sweep itself.
  const SharedPointFinder finder = method == OverlapMethod::segments ? SharedPointFinder()
                                   : point_by_point(method == OverlapMethod::bitmap ? PointByPoint::bitmap
                                                                                    : PointByPoint::list);
  c.skipped = check_solution(geometry, checked, budget, c.report, 1, finder);
  return c;
}

TEST(SolutionCheck, SoundSolutionHasNoProblem) {
  Checked c = check(kSound);
  EXPECT_EQ(c.skipped, "");
  EXPECT_TRUE(c.report.empty()) << c.text();
  // Straight runs given point by point are no fault.
  Checked runs = check({{{2, 2}, {2, 1}, {2, 0}}, {{2, 4}, {1, 4}, {0, 4}}, kSound[2], kSound[3]});
  EXPECT_TRUE(runs.report.empty()) << runs.text();
  // A diagonal beside a straight run, and beside a parallel diagonal.
  Checked beside = check({{{2, 2}, {1, 3}, {0, 3}}, kSound[1], {{4, 2}, {5, 1}, {5, 0}}, {{4, 4}, {5, 3}, {6, 3}}});
  EXPECT_TRUE(beside.report.empty()) << beside.text();
}

// Each fixture has to break one rule only, as the whole text is compared. The route leaving at
// (2,-2) gets no second line for its end, because the border test applies only to a last point
// inside the grid. In the extreme case y goes from 2 to -2147483647, a difference of -2147483649
// that does not fit 32 bits, so the step must be computed in 64.
TEST(SolutionCheck, OneFixturePerKindOfProblem) {
  struct Case {
    const char* kind;
    std::vector<Points> routes;
    std::string line;
  } cases[] = {
      {"two routes share a point",
       {kSound[0], {{2, 4}, {1, 3}, {1, 2}, {2, 1}, {3, 0}}, kSound[2], kSound[3]},
       "route 2: grid point (2,1) lies on route 1 too\n"},
      {"two routes share their exit",
       {kSound[0], kSound[1], {{4, 2}, {4, 1}, {3, 0}}, {{4, 4}, {3, 3}, {3, 1}, {2, 0}}},
       "route 4: grid point (2,0) lies on route 1 too\n"},
      {"a route doubles back",
       {{{2, 2}, {2, 3}, {2, 0}}, kSound[1], kSound[2], kSound[3]},
       "route 1 passes grid point (2,2) twice\n"},
      {"a route ends inside the grid",
       {{{2, 2}, {2, 1}}, kSound[1], kSound[2], kSound[3]},
       "route 1 ends at (2,1), inside the grid, not on its border\n"},
      {"a route leaves the grid",
       {{{2, 2}, {2, -2}}, kSound[1], kSound[2], kSound[3]},
       "route 1 leaves the 7x7 grid at (2,-2)\n"},
      {"a step at another angle",
       {{{2, 2}, {3, 0}}, kSound[1], kSound[2], kSound[3]},
       "route 1: the step from (2,2) to (3,0) is neither straight nor at 45 degrees\n"},
      {"a one-point route",
       {kSound[0], {{2, 4}}, kSound[2], kSound[3]},
       "route 2 has a single point; a route needs two or more\n"},
      {"a route away from its pin",
       {kSound[0], kSound[1], {{4, 3}, {6, 3}}, kSound[3]},
       "route 3 starts at (4,3), not at its pin (4,2)\n"},
      {"more routes than pins",
       {kSound[0], kSound[1], kSound[2], kSound[3], {{3, 3}, {3, 0}}},
       "the file holds 5 routes for the 4 pins of the 2x2 array\n"},
      {"two diagonal steps cross",
       {{{2, 2}, {1, 3}, {0, 3}}, {{2, 4}, {2, 3}, {1, 2}, {1, 0}}, kSound[2], kSound[3]},
       "routes 1 and 2 cross between (1,2) and (2,3)\n"},
      {"a route crosses itself",
       {{{2, 2}, {3, 3}, {3, 2}, {2, 3}, {1, 3}, {1, 0}}, kSound[1], kSound[2], kSound[3]},
       "routes 1 and 1 cross between (2,2) and (3,3)\n"},
      {"a route repeats a point",
       {kSound[0], {{2, 4}, {2, 4}, {1, 4}, {0, 4}}, kSound[2], kSound[3]},
       "route 2 repeats the point (2,4)\n"},
      {"extreme coordinates",
       {{{2, 2}, {2, -2147483647}, {2, 0}}, kSound[1], kSound[2], kSound[3]},
       "route 1 leaves the 7x7 grid at (2,-2147483647)\n"},
  };
  for (const Case& c : cases) {
    for (OverlapMethod method : {OverlapMethod::segments, OverlapMethod::bitmap, OverlapMethod::list}) {
      Checked got = check(c.routes, 2, 2, 7, 7, INT64_MAX, method);
      EXPECT_EQ(got.text(), c.line) << c.kind << (method == OverlapMethod::list ? " (list)" : "");
      EXPECT_EQ(got.report.count(), 1) << c.kind;
    }
  }
}

// Shows that one fault hides no other, and fixes the order: the routes' own lines, then shared
// points, then crossings. Shared points follow the later route's walk, not the other route's
// number: route 4 going (4,4), (4,1), (3,0) meets route 3 at (4,2) before route 1 at (3,0). Only
// the first common point of a pair is named, so (0,2) goes unmentioned after (1,2). An end of a
// bent step still counts as covered, which is how (2,1) is found on route 1.
TEST(SolutionCheck, EveryFaultOfARouteIsNamed) {
  struct Case {
    const char* kind;
    std::vector<Points> routes;
    std::string lines;
  } cases[] = {
      {"a route doubles back and shares a point",
       {{{2, 2}, {2, 3}, {2, 0}}, {{2, 4}, {2, 3}, {0, 3}}, kSound[2], kSound[3]},
       "route 1 passes grid point (2,2) twice\n"
       "route 2: grid point (2,3) lies on route 1 too\n"},
      {"a route passes a point twice and shares it with a later route",
       {kSound[0], kSound[1], {{4, 2}, {5, 3}, {5, 5}, {5, 3}, {6, 3}}, kSound[3]},
       "route 3 passes grid point (5,4) twice\n"
       "route 4: grid point (5,4) lies on route 3 too\n"},
      {"a bent step, and a point shared beyond it",
       {{{2, 2}, {0, 2}}, {{2, 4}, {1, 2}, {0, 2}}, kSound[2], kSound[3]},
       "route 2: the step from (2,4) to (1,2) is neither straight nor at 45 degrees\n"
       "route 2: grid point (1,2) lies on route 1 too\n"},
      {"away from its pin, off the grid, bent, ending inside, and shared",
       {{{3, 2}, {3, -1}, {2, 1}}, {{2, 4}, {1, 3}, {1, 2}, {2, 1}, {3, 0}}, kSound[2], kSound[3]},
       "route 1 starts at (3,2), not at its pin (2,2)\n"
       "route 1 leaves the 7x7 grid at (3,-1)\n"
       "route 1: the step from (3,-1) to (2,1) is neither straight nor at 45 degrees\n"
       "route 1 ends at (2,1), inside the grid, not on its border\n"
       "route 2: grid point (2,1) lies on route 1 too\n"},
      {"a repeated point and points shared with two routes",
       {{{2, 2}, {2, 1}, {3, 0}}, kSound[1], kSound[2], {{4, 4}, {4, 4}, {4, 1}, {3, 0}}},
       "route 4 repeats the point (4,4)\n"
       "route 4: grid point (4,2) lies on route 3 too\n"
       "route 4: grid point (3,0) lies on route 1 too\n"},
      {"a repeated point and a crossing",
       {{{2, 2}, {1, 3}, {1, 3}, {0, 3}}, {{2, 4}, {2, 3}, {1, 2}, {1, 0}}, kSound[2], kSound[3]},
       "route 1 repeats the point (1,3)\n"
       "routes 1 and 2 cross between (1,2) and (2,3)\n"},
  };
  for (const Case& c : cases) {
    for (OverlapMethod method : {OverlapMethod::segments, OverlapMethod::bitmap, OverlapMethod::list}) {
      Checked got = check(c.routes, 2, 2, 7, 7, INT64_MAX, method);
      EXPECT_EQ(got.skipped, "") << c.kind;
      EXPECT_EQ(got.text(), c.lines) << c.kind << " (method " << int(method) << ")";
      // The longest case has five lines, so the cut after ten lines does not disturb this count.
      EXPECT_EQ(got.report.count(), std::count(c.lines.begin(), c.lines.end(), '\n')) << c.kind;
    }
  }
}

TEST(SolutionCheck, BitmapAndListFindTheSameClashes) {
  // Random walks of 45-degree and straight steps on the 7 x 7 grid of a
  // 2 x 2 array: many overlaps, some of a route with itself.
  std::mt19937 random(13);
  const Vertex steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  int shared = 0, twice = 0;  // trials with such clashes
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<Points> routes;
    for (int id = 0; id < 4; ++id) {
      // Node ids run along y first: ids 0 to 3 give the pins (2,2), (2,4), (4,2) and (4,4), so no
      // route is reported as away from its pin.
      Points r = {Vertex(2 * (id / 2 + 1), 2 * (id % 2 + 1))};
      // Zero to five steps. With zero the route stays a single point, which earns a shape line but
      // is still compared with the others.
      for (int n = int(random() % 6); n > 0; --n) {
        Vertex next = r.back() + steps[random() % 8];
        // Ends the walk instead of drawing another step, so the points stay within 0 to 6 and no
        // step leaves the grid.
        if (next.x < 0 || next.y < 0 || next.x > 6 || next.y > 6) break;
        r.push_back(next);
      }
      routes.push_back(r);
    }
    Checked bitmap = check(routes, 2, 2, 7, 7, INT64_MAX, OverlapMethod::bitmap);
    Checked list = check(routes, 2, 2, 7, 7, INT64_MAX, OverlapMethod::list);
    // The shape lines do not depend on the finder, so a difference here comes from the shared
    // points.
    EXPECT_EQ(bitmap.text(), list.text()) << "trial " << trial;
    if (list.text().find(" too\n") != std::string::npos) ++shared;
    if (list.text().find(" twice\n") != std::string::npos) ++twice;
  }
  // Guards against trials that agree only because nothing clashes. The generator's sequence for a
  // fixed seed is set by the C++ standard and is used without a distribution, so these counts do
  // not vary between platforms.
  EXPECT_GT(shared, 30);
  EXPECT_GT(twice, 30);
}

TEST(SolutionCheck, TenLinesThenACount) {
  // 13 one-point routes of a 13 x 1 array.
  std::vector<Points> routes;
  // A single point ends a route's shape check at once, and the points differ, so each route gives
  // exactly one line.
  for (int i = 1; i <= 13; ++i) routes.push_back({{i, 1}});
  Checked c = check(routes, 13, 1, 15, 3);
  EXPECT_EQ(c.report.count(), 13);
  std::string text = c.text();
  // Ten problem lines and the closing one, which counts the 13 - 10 = 3 left out; count() above
  // still gives all 13.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
  EXPECT_NE(text.find("route 10 has a single point"), std::string::npos);
  EXPECT_EQ(text.find("route 11 "), std::string::npos);
  EXPECT_NE(text.find("\nand 3 more problems\n"), std::string::npos);
}

// A report with a sink gets every line, in route order, however many
// threads share the routes; the routes' own lines while their pass runs.
TEST(SolutionCheck, EveryLineGoesToTheSinkInRouteOrder) {
  // A 1 x 9000 array at interval 1 (three parts of routes): every route a
  // single point but the last two, which cross.
  const int n = 9000;
  std::vector<Points> routes;
  for (int j = 1; j <= n - 2; ++j) routes.push_back({{1, j}});
  // The two steps cross in the square between (0,8999) and (1,9000) without sharing a grid point.
  // Both start at their pins and end on the border x = 0, so the crossing is their only line: 8998
  // + 1 = 8999 in total.
  routes.push_back({{1, n - 1}, {0, n}});
  routes.push_back({{1, n}, {0, n - 1}});
  FixedRoute geometry;
  geometry.node_x = 1;
  geometry.node_y = n;
  geometry.grid_x = 3;
  geometry.grid_y = n + 2;
  for (int threads : {1, 4}) {
    std::vector<std::string> lines;
    size_t lines_at_first_part = 0;
    // The sink runs on the calling thread only, so `lines` needs no lock even with four threads.
    ProblemReport report([&lines](const std::string& line) { lines.push_back(line); });
    CheckedRoutes checked{routes.size(),
                          [&routes](size_t k, std::vector<Vertex>&) { return RoutePoints(routes[k].data(), routes[k].size()); },
                          nullptr};
    checked.progress = [&](const char* counted, int64_t done, int64_t) {
      // The sweep reports progress through the same callback under other names, hence the test of
      // `counted`. With several threads, 4096 may stand for a later part finished first, while the
      // first is not yet merged, or may be passed over altogether.
      if (std::string(counted) == "routes" && done == 4096) lines_at_first_part = lines.size();
    };
    EXPECT_EQ(check_solution(geometry, checked, INT64_MAX, report, threads), "");
    // Must stop the test on failure, since the indexing and back() below rely on this size.
    ASSERT_EQ(lines.size(), size_t(n - 1)) << threads << " threads";
    for (int k = 0; k < n - 2; ++k)
      ASSERT_EQ(lines[size_t(k)], "route " + std::to_string(k + 1) + " has a single point; a route needs two or more")
          << threads << " threads";
    EXPECT_EQ(lines.back().find("routes 8999 and 9000 cross"), 0u) << lines.back();
    // One thread does the parts in order: the first part's lines are out
    // before its progress is told.
    if (threads == 1) {
      EXPECT_EQ(lines_at_first_part, 4096u);
    }
    std::ostringstream closing;
    // The lines have already gone to the sink, so print adds only the total.
    report.print(closing);
    EXPECT_EQ(closing.str(), "8999 problems\n");
    EXPECT_EQ(report.count(), n - 1);
  }
}

TEST(SolutionCheck, PointByPointMethodsRefuseWhatSegmentsCheck) {
  std::vector<Points> overlapping = {kSound[0], {{2, 4}, {2, 3}, {2, 1}, {0, 1}}, kSound[2], {{4, 4}, {4, 3}}};
  const std::string shape = "route 4 ends at (4,3), inside the grid, not on its border\n";
  // These routes have no diagonal steps, so nothing is taken off the budget before the finder gets
  // it. That makes the limit exact: bitmap_bytes is enough, and one byte less is refused below.
  Checked fits = check(kSound, 2, 2, 7, 7, bitmap_bytes(7, 7), OverlapMethod::bitmap);
  EXPECT_EQ(fits.skipped, "");
  Checked c = check(overlapping, 2, 2, 7, 7, bitmap_bytes(7, 7) - 1, OverlapMethod::bitmap);
  EXPECT_EQ(c.skipped,
            "the grid of 7x7 points is too large to check for overlapping routes in the memory "
            "available");
  EXPECT_EQ(c.text(), shape);
  Checked segments = check(overlapping, 2, 2, 7, 7, int64_t(64) << 20);
  EXPECT_EQ(segments.skipped, "");
  // Route 2 runs down x = 2 through (2,2) and then (2,1), both on route 1; the first one met is
  // named.
  EXPECT_EQ(segments.text(), shape + "route 2: grid point (2,2) lies on route 1 too\n");
  // Too little memory even for one band: said, and the routes checked alone.
  Checked starved = check(overlapping, 2, 2, 7, 7, 4096);
  EXPECT_EQ(starved.skipped,
            "the routes on the grid of 7x7 points cannot be compared for shared grid points in the memory "
            "available");
  EXPECT_EQ(starved.text(), shape);

  // On a thin grid the bitmap fits, but 2^28 + 3 points are too many to walk.
  const std::vector<Points> thin = {{{1, 1}, {1, 0}}, {{1, 2}, {1, 2 + (1 << 28)}}, {{1, 3}, {1, 2}}};
  // A 1 x 2 array has two pins, so the third route is not compared. The first covers 2 points and
  // the second 2^28 + 1, together 268435459, just 3 over the limit.
  Checked walked = check(thin, 1, 2, 3, 3 + (1 << 28), INT64_MAX, OverlapMethod::list);
  EXPECT_EQ(walked.skipped, "the routes cover 268435459 grid points, more than the 268435456 the "
                            "check for overlapping routes walks");
  // Segments do not walk: a thin grid costs its side only.
  const std::vector<Points> thinner = {{{1, 1}, {1, 0}}, {{1, 2}, {1, 2 + (1 << 22)}}, {{1, 3}, {1, 2}}};
  Checked swept = check(thinner, 1, 3, 3, 3 + (1 << 22));
  EXPECT_EQ(swept.skipped, "");
  // Searches for the line instead of comparing the whole text, because route 3 also ends inside
  // the grid at (1,2) and is reported for that.
  EXPECT_NE(swept.text().find("route 3: grid point (1,3) lies on route 2 too\n"), std::string::npos) << swept.text();
}

}  // namespace
