/*
 * Runs the check on small hand-made solutions and compares its whole printed report with the
 * expected text, so the wording and order of the lines count as well as the faults found. The
 * first test starts from one sound 3 x 3 solution and makes one change per case; the second gives
 * the shapes of two routes point by point; the third covers the place prefix and the grid size
 * limit. The helper `problems` runs the check and `on` builds a route entry.
 */
#include "model/layers/layer_check.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "testing/ball_map_rows.h"
#include "testing/test_routes.h"

namespace {

// Returns the report as one string, one line per fault, and an empty string for a sound solution.
// A grid refused as too large fails the test here, so an empty string cannot come from a check
// that never walked.
std::string problems(const BallMap& map, int k, const LayeredRoutes& s) {
  ProblemReport report;
  EXPECT_TRUE(check_layered_routes(map, k, s, report));
  std::ostringstream out;
  report.print(out);
  return out.str();
}

// Leaves `place` empty, so the expected reports carry no line prefix.
LayeredRoutes::Entry on(int layer, std::initializer_list<Vertex> points) {
  LayeredRoutes::Entry e;
  e.path = make_path(points);
  e.layer = layer;
  return e;
}

// A 3 x 3 array with no track between balls: the outer balls on layer 1,
// the centre on layer 2 through the point its left neighbour (B1) freed.
LayeredRoutes three_by_three() {
  // At interval 1 the ball in column i and row j, counted from 0, is at (i + 1, j + 1). The cases
  // rely on the order here: routes[0] is A1, routes[1] is B1 and the last entry is the centre, B2.
  LayeredRoutes s;
  s.routes = {on(1, {{1, 1}, {0, 1}}), on(1, {{1, 2}, {0, 2}}), on(1, {{1, 3}, {0, 3}}),
              on(1, {{2, 1}, {2, 0}}), on(1, {{2, 3}, {2, 4}}), on(1, {{3, 1}, {4, 1}}),
              on(1, {{3, 2}, {4, 2}}), on(1, {{3, 3}, {4, 3}}), on(2, {{2, 2}, {0, 2}})};
  return s;
}

TEST(LayerCheck, EachLayerAndTheWhole) {
  BallMap full = ball_map_of_rows({"ooo", "ooo", "ooo"});
  full.layers = BallMap::kAutoLayers;
  BallMap pad = full;
  // Node ids run down the columns, so id 1 is column 0, row 1. The centre is id 4 = 1 * 3 + 1.
  pad.kinds[1] = BallKind::kNoRoute;  // B1
  BallMap two = full;
  two.layers = 2;
  const BallMap one = ball_map_of_rows({"ooo", "ooo", "ooo"});  // no `layers` line: one layer
  struct Case {
    const char* what;
    // Only a reference is held, so the maps above must outlive the table.
    const BallMap& map;
    std::function<void(LayeredRoutes&)> change;
    std::string expected;  // the report, empty for a sound solution
  };
  // Where a route starts at no signal ball, that is the only fault expected of it: in the case "no
  // ball" the added route begins at (0, 2), where B2's route ends on the same layer, yet no shared
  // point is reported.
  const Case cases[] = {
      {"sound", full, [](LayeredRoutes&) {}, ""},
      {"the centre listed instead", full,
       [](LayeredRoutes& s) {
         s.routes.pop_back();
         s.unescaped = {4};
       },
       ""},
      // B1 escapes on the layer: its point is its route's start.
      {"the centre on the top layer", full, [](LayeredRoutes& s) { s.routes.back().layer = 1; },
       "B2 passes the point of ball B1 on layer 1\nB2 and B1 share 2 points on layer 1, the first (1, 2)\n"},
      {"the left ball on layer 2", full, [](LayeredRoutes& s) { s.routes[1].layer = 2; },
       "B2 passes the point of ball B1 on layer 2\nB2 and B1 share 2 points on layer 2, the first (1, 2)\n"},
      // Above the centre's layer its point is its via; C3's is its own.
      {"a diagonal across the centre", full, [](LayeredRoutes& s) { s.routes[0] = on(1, {{1, 1}, {4, 4}}); },
       "A1 passes the via of B2 on layer 1\nA1 passes the point of ball C3 on layer 1\n"
       "C3 and A1 share the point (3, 3) on layer 1\n"},
      {"below the layers allowed", two, [](LayeredRoutes& s) { s.routes.back().layer = 3; },
       "B2 has a route on layer 3, but the map allows 2 layers\n"},
      {"no layers line", one, [](LayeredRoutes&) {}, "B2 has a route on layer 2, but the map allows 1 layer\n"},
      {"through a pad", pad, [](LayeredRoutes& s) { s.routes.erase(s.routes.begin() + 1); },
       "B2 passes the pad of B1 on layer 2\n"},
      {"twice", full, [](LayeredRoutes& s) { s.routes.push_back(on(3, {{2, 2}, {2, 0}})); },
       "B2 has 2 routes, on layers 2, 3\n"},
      {"routed and listed", full, [](LayeredRoutes& s) { s.unescaped = {4}; },
       "B2 has a route and is listed as not escaped\n"},
      {"neither", full, [](LayeredRoutes& s) { s.routes.pop_back(); },
       "ball B2 has neither a route nor an unescaped line\n"},
      {"a pad listed", pad,
       [](LayeredRoutes& s) {
         // B1 is a pad in this map, so its route goes, and the centre turns to (2, 1), the point
         // A2 freed by escaping on layer 1. That leaves the listed pad as the one fault.
         s.routes.erase(s.routes.begin() + 1);
         s.routes.back() = on(2, {{2, 2}, {2, 0}});
         s.unescaped = {1};
       },
       "B1 is listed as not escaped, but it is no signal ball\n"},
      {"no ball", full, [](LayeredRoutes& s) { s.routes.push_back(on(2, {{0, 2}, {0, 3}})); },
       "a route starts at (0, 2), where there is no ball\n"},
      {"a pad's route", pad,
       [](LayeredRoutes& s) {
         s.routes.erase(s.routes.begin() + 1);
         s.routes.back() = on(2, {{2, 2}, {2, 0}});
         s.routes.push_back(on(1, {{1, 2}, {0, 2}}));
       },
       "a route starts at B1, a ball that needs none\n"},
  };
  for (const Case& c : cases) {
    // A fresh copy per case, so that one change does not leak into the next.
    LayeredRoutes s = three_by_three();
    c.change(s);
    EXPECT_EQ(problems(c.map, 1, s), c.expected) << c.what;
  }
}

// One row of two balls with a track between them: A1 at (2, 2), A2 at
// (4, 2) on a 7 x 5 grid, both on layer 1.
TEST(LayerCheck, ShapesOfRoutes) {
  const BallMap map = ball_map_of_rows({"oo"});
  const Vertex a1(2, 2), a2(4, 2);
  // "bent" goes 1 across and 2 up, which is neither straight nor 45 degrees. In "crossing
  // diagonals" the steps (2, 2) to (3, 1) and (3, 2) to (2, 1) have no grid point in common, so
  // only the check of the squares can find them. "back to its start" expects two lines, since a
  // repeated point does not end the walk.
  const struct {
    const char* what;
    std::vector<std::vector<Vertex>> routes;
    std::string expected;
  } cases[] = {
      {"sound", {{a1, {2, 0}}, {a2, {4, 0}}}, ""},
      {"shared points", {{a1, {2, 1}, {3, 1}, {3, 0}}, {a2, {4, 1}, {3, 1}, {3, 0}}},
       "A2 and A1 share 2 points on layer 1, the first (3, 1)\n"},
      {"one shared point", {{a1, {2, 1}, {3, 1}, {3, 0}}, {a2, {4, 1}, {3, 1}, {4, 0}}},
       "A2 and A1 share the point (3, 1) on layer 1\n"},
      {"inside", {{a1, {2, 1}}, {a2, {4, 0}}}, "A1 ends inside the grid at (2, 1) on layer 1\n"},
      {"bent", {{a1, {3, 0}}, {a2, {4, 0}}}, "A1 bends between (2, 2) and (3, 0) on layer 1\n"},
      {"off the grid", {{a1, {2, -1}}, {a2, {4, 0}}}, "A1 leaves the grid at (2, -1) on layer 1\n"},
      {"crossing diagonals", {{a1, {3, 1}, {3, 0}}, {a2, {3, 2}, {2, 1}, {2, 0}}},
       "A2 and A1 cross in the square at (2, 1) on layer 1\n"},
      {"back to its start", {{a1, {2, 1}, {3, 1}, {3, 2}, {2, 2}}, {a2, {4, 0}}},
       "A1 passes (2, 2) twice on layer 1\nA1 ends inside the grid at (2, 2) on layer 1\n"},
  };
  for (const auto& c : cases) {
    LayeredRoutes s;
    for (const auto& points : c.routes) {
      LayeredRoutes::Entry e;
      for (const Vertex& v : points) e.path.append(v);
      e.layer = 1;
      s.routes.push_back(e);
    }
    EXPECT_EQ(problems(map, 2, s), c.expected) << c.what;
  }
}

TEST(LayerCheck, PlacesAndGridsTooLargeToWalk) {
  const BallMap map = ball_map_of_rows({"oo"});
  LayeredRoutes s;
  // A2's route stops at (4, 1), one step short of the border, to give a fault that the place can
  // be printed with.
  s.routes = {on(1, {{2, 2}, {2, 0}}), on(1, {{4, 2}, {4, 1}})};
  s.routes[1].place = "line 7";
  EXPECT_EQ(problems(map, 2, s), "line 7: A2 ends inside the grid at (4, 1) on layer 1\n");
  ProblemReport report;
  // At interval 16384 the grid has 49153 x 32769 points, about 1.6 billion against a limit of
  // about 67 million. The routes are still the faulty ones from above, so the empty report shows
  // that nothing was checked.
  EXPECT_FALSE(check_layered_routes(map, 1 << 14, s, report));
  EXPECT_TRUE(report.empty());
}

}  // namespace
