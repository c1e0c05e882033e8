/*
 * Pins the quadrant router by its debug lines, compared as exact text: the free runs and the
 * innermost column and row at the top of each pass. A later quadrant needs save, flip_y, load and
 * rule_r0 in that order, since load reads the corner node's class from the mirrored tables. Its
 * paths are then still in frame coordinates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "rule/rule_test_util.h"

namespace {

struct Pass {
  // The printed order differs: {1, 17, 14, 4, 4} becomes f=1 nx=4 ny=4 tx=17 ty=14.
  int f, tx, ty, cx, cy;
};

std::string verbose_lines(const std::vector<Pass>& passes) {
  std::ostringstream out;
  for (const Pass& p : passes)
    out << "f=" << p.f << " nx=" << p.cx << " ny=" << p.cy << "  tx=" << p.tx << " ty=" << p.ty
        << "\n";
  return out.str();
}

// Stages of the routed class-q nodes in the current table orientation.
std::set<int> stages_of_class(RouteRuleBasedImpl& r, int q) {
  // Walks that share a stage collapse to one entry, so the set shows gaps in the numbering, not
  // the number of walks.
  std::set<int> s;
  for (int i = 1; i <= r.node_x; ++i)
    for (int j = 1; j <= r.node_y; ++j)
      if (r.node_quad[i][j] == q && r.node_stage[i][j] != UNROUTED) s.insert(r.node_stage[i][j]);
  return s;
}

// Runs quadrant 0 of the array at interval k with the debug lines on.
std::string route_quadrant_zero(RouteRuleBasedImpl& r, bool& ok) {
  OutputCapture out;
  r.set_output(out.file());
  r.rule_central();
  r.load(0);
  ok = r.rule_r0(1);
  return out.text();
}

TEST(QuadrantRouter, ThreeByThreeQuadrantZero) {
  auto r = prepared(3, 3, 2);
  bool ok;
  EXPECT_EQ(route_quadrant_zero(*r, ok), verbose_lines({{0, 3, 3, 1, 1}}));
  EXPECT_TRUE(ok);
  EXPECT_EQ(points_of(r->work_paths[size_t(r->node_path[1][1])]), (Points{{2, 2}, {0, 2}}));
  EXPECT_EQ(r->node_stage[1][1], 1);
}

TEST(QuadrantRouter, ThreeByThreeQuadrantOne) {
  auto r = prepared(3, 3, 2);
  bool ok;
  route_quadrant_zero(*r, ok);
  ASSERT_TRUE(ok);
  r->save(0);
  r->flip_y();
  r->load(1);
  OutputCapture out;
  r->set_output(out.file());
  EXPECT_TRUE(r->rule_r0(1));
  // Neither run reaches 2 * 2 = 4, so the first pass is balanced and its top walk takes tx to 2.
  // Then 3 / 2 gives f = -1, but row 1 at y = 2 lies within ty, and a row fan goes before a left
  // walk.
  EXPECT_EQ(out.text(), verbose_lines({{0, 3, 3, 2, 2}, {-1, 2, 3, 1, 1}}));
  // Canonical frame: table node (2,2) is the centre, (1,1) the real (3,1).
  EXPECT_EQ(points_of(r->work_paths[size_t(r->node_path[2][2])]),
            (Points{{4, 4}, {4, 3}, {3, 3}, {3, 0}}));
  EXPECT_EQ(r->node_stage[2][2], 1);
  EXPECT_EQ(points_of(r->work_paths[size_t(r->node_path[1][1])]), (Points{{2, 2}, {0, 2}}));
  EXPECT_EQ(r->node_stage[1][1], 2);
}

TEST(QuadrantRouter, TenByTenAtFour) {
  auto r = prepared(10, 10, 4);
  bool ok;
  std::string lines = route_quadrant_zero(*r, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(r->stage_max, 4);
  // In the seventh pass 11 / 10 is not above 1.1, so f stays 0 and row 2 is fanned, 2 * 4 = 8
  // being within ty.
  EXPECT_EQ(lines, verbose_lines({{0, 18, 18, 5, 5},
                                  {0, 17, 17, 4, 4},
                                  {1, 17, 14, 4, 4},
                                  {0, 14, 14, 4, 4},
                                  {0, 13, 14, 3, 3},
                                  {1, 13, 10, 3, 2},
                                  {0, 11, 10, 2, 2},
                                  {1, 11, 7, 2, 1},
                                  {0, 7, 7, 1, 1}}));
  // Stages 4..20: every pass numbers its walks on from the one before.
  std::set<int> stages = stages_of_class(*r, 0);
  // Stages below stage_max belong to routes laid before rule_r0, which numbers from stage_max on.
  stages.erase(0);
  stages.erase(1);
  stages.erase(2);
  stages.erase(3);
  std::set<int> expected;
  for (int s = 4; s <= 20; ++s) expected.insert(s);
  EXPECT_EQ(stages, expected);

  // Quadrant 1 goes through the same passes.
  r->save(0);
  r->flip_y();
  r->load(1);
  OutputCapture out;
  r->set_output(out.file());
  EXPECT_TRUE(r->rule_r0(1));
  EXPECT_EQ(out.text(), lines);
}

TEST(QuadrantRouter, SevenByFiveAtTwo) {
  auto r = prepared(7, 5, 2);
  bool ok;
  std::string lines = route_quadrant_zero(*r, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(r->stage_max, 3);
  // At first 7 / 4 gives f = 1, and tx = 7 falls short of 2 * 4 = 8, so one top walk runs; at tx =
  // 6 column 3 fits and is fanned.
  EXPECT_EQ(lines, verbose_lines({{1, 7, 4, 4, 3},
                                  {1, 6, 4, 3, 2},
                                  {1, 5, 4, 3, 2},
                                  {0, 4, 4, 2, 2},
                                  {1, 4, 3, 2, 2},
                                  {0, 3, 3, 2, 2},
                                  {-1, 2, 3, 1, 1}}));
  std::set<int> stages = stages_of_class(*r, 0);
  EXPECT_EQ(*stages.rbegin(), 9);
}

TEST(QuadrantRouter, NothingToRoute) {
  auto r = prepared(4, 4, 2);
  r->rule_central();
  r->load(0);
  // Route the corner by hand so that quadrant 0 has no counted node.
  r->node_stage[1][1] = 9;
  OutputCapture out;
  r->set_output(out.file());
  // With no counted node cx and cy are 0, and the router succeeds before it prints a pass.
  EXPECT_TRUE(r->rule_r0(1));
  EXPECT_EQ(out.text(), "");
}

}  // namespace
