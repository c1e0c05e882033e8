/*
 * Checks how routes move between a quadrant's frame and real coordinates, and which points a
 * rebuilt frame holds. Expected claims are sorted, so only the set of points counts, not the walk
 * order. At interval 2 mirroring subtracts from 8 for three nodes and from 10 for four.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "rule/rule_test_util.h"

namespace {

Points sorted(Points p) {
  std::sort(p.begin(), p.end());
  return p;
}

TEST(Load, ThreeByThreeQuadrantZero) {
  auto r = prepared(3, 3, 2);
  r->rule_central();
  r->load(0);
  // (4, 4) and (4, 3) are the wall in front of the centre, which is of another class; the central
  // route of (2, 1) fills the column up to the edge.
  EXPECT_EQ(claimed_points(*r, 13, 160),
            sorted({{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {3, 4}, {2, 4}, {1, 4}, {0, 4}}));
}

TEST(Load, FourByFourQuadrantZero) {
  auto r = prepared(4, 4, 2);
  r->rule_central();
  r->load(0);
  // An even count has no middle column or row, so load adds no walls.
  EXPECT_EQ(claimed_points(*r, 13, 160), sorted({{0, 4},
                                                 {1, 4},
                                                 {2, 4},
                                                 {4, 0},
                                                 {4, 1},
                                                 {4, 2},
                                                 {4, 3},
                                                 {4, 4},
                                                 {5, 0},
                                                 {5, 1},
                                                 {5, 2},
                                                 {5, 3}}));
}

TEST(Frames, AddChannelMirrorsIntoTheFrame) {
  auto r = prepared(4, 4, 2);
  r->occupancy().reset(40, 2);
  Path route;
  // Class 1 mirrors x alone, as 10 - x: (4, 4) becomes (6, 4), while x = 5 stays.
  for (Vertex v : {Vertex(4, 4), Vertex(4, 3), Vertex(5, 3), Vertex(5, 0)}) route.append(v);
  r->add_channel(route, 1);
  EXPECT_EQ(claimed_points(*r, 40, 64), sorted({{6, 4}, {6, 3}, {5, 3}, {5, 2}, {5, 1}, {5, 0}}));
}

TEST(Frames, SaveConvertsEachRouteOnce) {
  auto r = prepared(4, 4, 2);
  r->flip_y();  // quadrant 1 in the canonical corner
  Path& route = r->work_paths[size_t(r->node_path[1][1])];
  route.append(Vertex(2, 2));
  route.append(Vertex(2, 0));
  r->node_stage[1][1] = 3;
  r->save(1);
  EXPECT_EQ(points_of(route), (Points{{8, 2}, {8, 0}}));
  // The first save set node_done; without that check a second mirroring would return the route to
  // (2, 2).
  r->save(1);
  EXPECT_EQ(points_of(route), (Points{{8, 2}, {8, 0}}));
}

TEST(Frames, CopySymmFillsOnlyEmptyMirrors) {
  auto r = prepared(3, 3, 2);
  r->rule_central();
  // Class 0 node (1,1) gets a route; its mirror (3,3) is empty.
  r->work_paths[size_t(r->node_path[1][1])].append(Vertex(2, 2));
  r->work_paths[size_t(r->node_path[1][1])].append(Vertex(0, 2));
  r->node_stage[1][1] = 5;
  // Node (1, 1) maps to (3, 3), as 4 - 1 = 3. Class 0 routes are already real, so the copy is
  // marked done at once.
  r->copy_symm(0);
  EXPECT_EQ(points_of(r->work_paths[size_t(r->node_path[3][3])]), (Points{{6, 6}, {8, 6}}));
  EXPECT_EQ(r->node_stage[3][3], 5);
  EXPECT_EQ(r->node_done[3][3], 1);
  EXPECT_EQ(r->node_done[1][1], 0);
  // The centre (class 1 here) is its own mirror and is never copied.
  r->copy_symm(1);
  EXPECT_TRUE(r->work_paths[size_t(r->node_path[2][2])].empty());
  // Node (2,1) is class 0 with a central route; its mirror (2,3) already
  // has one and keeps it.
  EXPECT_EQ(points_of(r->work_paths[size_t(r->node_path[2][3])]), (Points{{4, 6}, {4, 8}}));
}

}  // namespace
