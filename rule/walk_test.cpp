/*
 * Checks the edge walk, the fans and the central cross on small arrays whose routes can be traced
 * by hand. Each test takes a fresh state from prepared, runs rule1, rule2 or rule_central on it
 * and reads back stages, stored routes or claimed points. Tables are indexed by node and routes
 * hold grid points: node (i, j) lies at (i * interval, j * interval). The last tests run both
 * engines, because only the fast one reuses a remembered probe for a later marking walk.
 */
#include <gtest/gtest.h>

#include "rule/rule_test_util.h"

namespace {

struct RouteCase {
  int i, j;
  Points route;
  int stage;
};

void expect_routes(RouteRuleBasedImpl& r, const std::vector<RouteCase>& cases) {
  for (const RouteCase& c : cases) {
    EXPECT_EQ(points_of(r.work_paths[size_t(r.node_path[c.i][c.j])]), c.route)
        << "node " << c.i << "," << c.j;
    EXPECT_EQ(r.node_stage[c.i][c.j], c.stage) << "node " << c.i << "," << c.j;
  }
}

int routed_count(RouteRuleBasedImpl& r) {
  int n = 0;
  for (int i = 1; i <= r.node_x; ++i)
    for (int j = 1; j <= r.node_y; ++j) n += r.node_stage[i][j] != UNROUTED;
  return n;
}

TEST(CentralCross, ThreeByThree) {
  auto r = prepared(3, 3, 2);
  // Each fan routes one node, (2, 1) from the top edge and (1, 2) from the left; the other two
  // routes are their mirrors through the centre.
  r->rule_central();
  expect_routes(*r, {{2, 1, {{4, 2}, {4, 0}}, 0},
                     {1, 2, {{2, 4}, {0, 4}}, 0},
                     {2, 3, {{4, 6}, {4, 8}}, 0},
                     {3, 2, {{6, 4}, {8, 4}}, 0}});
  EXPECT_EQ(routed_count(*r), 4);
  // rule2 returns the next unused stage, so stage_max ends one past the highest stage given out,
  // which is 0 here.
  EXPECT_EQ(r->stage_max, 1);
  EXPECT_EQ(r->node_done[2][1] + r->node_done[1][2] + r->node_done[2][3] + r->node_done[3][2], 4);
}

TEST(CentralCross, FourByFour) {
  auto r = prepared(4, 4, 2);
  r->rule_central();
  // The fan of column 2 takes the starts x = 4 and x = 5, so the fan of column 3 gets x = 6, finds
  // x = 5 taken and stops after one node. Mirroring maps (x, y) to (10 - x, 10 - y): corner (3, 6)
  // of node (2, 3) becomes corner (7, 4) of node (3, 2).
  expect_routes(*r, {{2, 1, {{4, 2}, {4, 0}}, 0},
                     {2, 2, {{4, 4}, {4, 3}, {5, 3}, {5, 0}}, 1},
                     {3, 1, {{6, 2}, {6, 0}}, 0},
                     {1, 3, {{2, 6}, {0, 6}}, 0},
                     {2, 3, {{4, 6}, {3, 6}, {3, 5}, {0, 5}}, 1},
                     {1, 2, {{2, 4}, {0, 4}}, 0},
                     {3, 3, {{6, 6}, {6, 7}, {5, 7}, {5, 10}}, 1},
                     {3, 2, {{6, 4}, {7, 4}, {7, 5}, {10, 5}}, 1}});
  EXPECT_EQ(routed_count(*r), 12);
  for (int c : {1, 4})
    for (int d : {1, 4}) EXPECT_EQ(r->node_stage[c][d], UNROUTED);
  EXPECT_EQ(r->stage_max, 2);
  // Every fan-routed node is in real coordinates now.
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j)
      EXPECT_EQ(r->node_done[i][j], r->node_stage[i][j] != UNROUTED ? 1 : 0);
}

// Walk starts from the top edge of an empty 5x5 frame at interval 4, with a
// few points blocked beforehand.
struct WalkCase {
  const char* what;
  Points blocked;
  Vertex start, target;
  bool reached;
  Points route;  // node first, as stored
};

TEST(EdgeWalk, Cases) {
  const WalkCase cases[] = {
      {"straight down onto the first node", {}, {4, 0}, {4, 4}, true, {{4, 4}, {4, 0}}},
      {"steps sideways at once toward the target",
       {},
       {6, 0},
       {4, 24},
       true,
       {{4, 4}, {4, 0}, {6, 0}}},
      {"level with the target in y: steps inward though the side is free",
       {{5, 0}, {5, 1}},
       {6, 0},
       {4, 2},
       true,
       {{4, 4}, {4, 3}, {6, 3}, {6, 0}}},
      {"level with the target in x and no node below: fails at the frame's end",
       {},
       {6, 0},
       {6, 24},
       false,
       {}},
      {"runs beside a wall, turns at its end",
       {{5, 0}, {5, 1}, {5, 2}},
       {6, 0},
       {4, 24},
       true,
       {{4, 4}, {4, 3}, {6, 3}, {6, 0}}},
      {"blocked inward point fails even when lateral is free but level",
       {{8, 1}},
       {8, 0},
       {8, 8},
       false,
       {}},
  };
  for (const WalkCase& c : cases) {
    auto r = prepared(5, 5, 4);
    for (auto [x, y] : c.blocked) r->occupancy().claim(x, y);
    Vertex target = c.target;
    bool ok = r->rule1(target, c.start, 7, 1);
    EXPECT_EQ(ok, c.reached) << c.what;
    // After a failure target still holds the point aimed at, not a node, so the tables must not be
    // indexed with it.
    if (!ok) continue;
    int i = target.x / 4, j = target.y / 4;
    Points stored = points_of(r->work_paths[size_t(r->node_path[i][j])]);
    // Path::append merges collinear corners, so compare with the merged form.
    Path expected;
    for (auto [x, y] : c.route) expected.append(Vertex(x, y));
    EXPECT_EQ(stored, points_of(expected)) << c.what;
    EXPECT_EQ(r->node_stage[i][j], 7) << c.what;
  }
}

TEST(EdgeWalk, ProbeChangesNothingButTarget) {
  auto r = prepared(5, 5, 4);
  r->occupancy().claim(5, 0);
  r->occupancy().claim(5, 1);
  auto bits_before = claimed_points(*r, 25, 40);
  auto stage_before = r->node_stage;
  auto counts_before = r->unrouted_count[0];
  Vertex target(4, 24);
  ASSERT_TRUE(r->rule1(target, Vertex(6, 0), 3, 0));
  EXPECT_EQ(target.x, 4);
  EXPECT_EQ(target.y, 4);
  EXPECT_EQ(claimed_points(*r, 25, 40), bits_before);
  EXPECT_EQ(r->node_stage, stage_before);
  EXPECT_EQ(r->unrouted_count[0], counts_before);
  for (const Path& p : r->work_paths) EXPECT_TRUE(p.empty());
}

TEST(EdgeWalk, FailedMarkingWalkKeepsItsClaims) {
  auto r = prepared(5, 5, 4);
  r->occupancy().claim(6, 3);
  Vertex target(6, 24);
  // The target is level in x, so the walk has no sideways step to get round (6, 3). It claims y =
  // 0 to 2 before it stops, and rule1 returns without undoing that or writing target.
  EXPECT_FALSE(r->rule1(target, Vertex(6, 0), 0, 1));
  EXPECT_EQ(target.x, 6);
  EXPECT_EQ(target.y, 24);
  EXPECT_EQ(claimed_points(*r, 25, 40), (Points{{6, 0}, {6, 1}, {6, 2}, {6, 3}}));
}

TEST(Fan, CountZeroTouchesNothing) {
  auto r = prepared(4, 4, 2);
  EXPECT_EQ(r->rule2(RouteRuleBasedImpl::tri::column, 2, 5, 0, 0), 5);
  EXPECT_TRUE(claimed_points(*r, 13, 20).empty());
}

TEST(Fan, StartsAlternateAroundTheColumn) {
  auto r = prepared(9, 9, 3);
  int end = r->rule2(RouteRuleBasedImpl::tri::column, 3, 10, 4, 0);
  EXPECT_EQ(end, 14);
  Points ends;
  for (int j = 1; j <= 4; ++j) {
    const Path& p = r->work_paths[size_t(r->node_path[3][j])];
    ASSERT_GE(p.size(), 2u);
    ends.emplace_back(p.back().x, p.back().y);
    EXPECT_EQ(r->node_stage[3][j], 9 + j);
  }
  // Parity 0 begins with lo = 3 * 3 = 9 and hi = 10; odd steps take lo and move it down, even
  // steps take hi and move it up.
  EXPECT_EQ(ends, (Points{{9, 0}, {10, 0}, {8, 0}, {11, 0}}));
}

}  // namespace

namespace {

// The table entries beyond the node counts hold UNROUTED, so a walk can
// meet one on the grid's far edge; a probe reports it, but a marking walk
// has no route to give it and counts as failed.
TEST(EdgeWalk, SpareTableEntryIsNoRoute) {
  for (RuleEngine engine : {RuleEngine::reference, RuleEngine::fast}) {
    auto r = prepared(3, 3, 2, engine);
    Vertex target(8, 8);
    ASSERT_TRUE(r->rule1(target, Vertex(8, 0), 0, 0));
    EXPECT_EQ(target.x, 8);
    EXPECT_EQ(target.y, 2);
    // The probe replaced target with the point it met. Aiming at the far edge again repeats the
    // probe's own call, so the fast engine can replay it.
    target = Vertex(8, 8);
    EXPECT_FALSE(r->rule1(target, Vertex(8, 0), 0, 1));
    EXPECT_EQ(target.x, 8);
    EXPECT_EQ(target.y, 8);
    for (const Path& p : r->work_paths) EXPECT_TRUE(p.empty());
    EXPECT_FALSE(r->occupancy().is_free(8, 2));
  }
}

}  // namespace

namespace {

// A marking walk from a probe's start, toward the probe's target or the node
// it reached, must come out as a fresh walk would, whatever was claimed
// since the probe. Nodes (4, 4) and (8, 4) count as routed, so the probe
// from (10, 0) steps to x = 8 and runs down to node (8, 8).
TEST(EdgeWalk, MarkingAfterAProbeSeesTheClaimsSince) {
  struct Case {
    const char* what;
    void (*between)(RouteRuleBasedImpl&);
    bool reached;
  };
  // Points claimed directly bypass note_claimed_route, so the fast engine has to check the whole
  // remembered path. For routes claimed through rule1 it looks only at the segments that their
  // boxes meet.
  const Case cases[] = {
      {"nothing claimed", [](RouteRuleBasedImpl&) {}, true},
      {"a point of the path claimed", [](RouteRuleBasedImpl& r) { r.occupancy().claim(8, 6); },
       false},
      {"a point beside the path claimed", [](RouteRuleBasedImpl& r) { r.occupancy().claim(9, 6); },
       true},
      {"a route claimed across the path",
       [](RouteRuleBasedImpl& r) {
         // The route steps from (0, 3) to y = 4, passes the two nodes that count as routed and
         // ends at (12, 4), so it crosses the probe's path at (8, 4).
         Vertex t(24, 4);
         // A failed ASSERT leaves only this lambda; the test itself goes on.
         ASSERT_TRUE(r.rule1(t, Vertex(0, 3), 1, 1));
         ASSERT_EQ(t.x, 12);
       },
       false},
      {"a route claimed elsewhere",
       [](RouteRuleBasedImpl& r) {
         // This route's box, (0, 11) to (4, 12), misses the probe's box, (8, 0) to (10, 8), so the
         // probe is replayed without a look at the occupancy.
         Vertex t(24, 12);
         ASSERT_TRUE(r.rule1(t, Vertex(0, 11), 1, 1));
       },
       true},
  };
  for (const Case& c : cases)
    for (Vertex mark_target : {Vertex(8, 24), Vertex(8, 8)}) {
      Points claimed[2];
      std::vector<Points> routes[2];
      bool reached[2];
      for (int e = 0; e < 2; ++e) {
        auto r = prepared(5, 5, 4, e == 0 ? RuleEngine::reference : RuleEngine::fast);
        r->node_stage[1][1] = 0;
        r->node_stage[2][1] = 0;
        Vertex probe(8, 24);
        ASSERT_TRUE(r->rule1(probe, Vertex(10, 0), 0, 0));
        ASSERT_EQ(probe.y, 8);
        c.between(*r);
        Vertex target = mark_target;
        reached[e] = r->rule1(target, Vertex(10, 0), 2, 1);
        // Taken after failures too: a failed marking walk keeps its claims, and both engines must
        // leave the same ones.
        claimed[e] = claimed_points(*r, 25, 40);
        for (const Path& p : r->work_paths) routes[e].push_back(points_of(p));
      }
      EXPECT_EQ(reached[0], c.reached) << c.what;
      EXPECT_EQ(reached[1], reached[0]) << c.what;
      EXPECT_EQ(claimed[1], claimed[0]) << c.what;
      EXPECT_EQ(routes[1], routes[0]) << c.what;
    }
}

}  // namespace
