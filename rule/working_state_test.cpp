/*
 * Checks the quadrant classes set by dc, the sizes and border values left by init_array, the two
 * table flips and the refusal of arrays that are too large. The first three work on a solver from
 * prepared. The refusal test sets only the node counts, because refuse_if_too_large works from
 * those and the interval passed to it, not from the tables.
 */
#include <gtest/gtest.h>

#include "rule/bitmap_occupancy.h"
#include "rule/rule_test_util.h"

namespace {

// Classes listed column by column: classes[i-1][j-1] is node (i, j).
struct ClassCase {
  int nx, ny;
  std::vector<std::vector<int>> classes;
  std::vector<int> quad_count;
};

TEST(QuadrantClasses, WorkedExamples) {
  const ClassCase cases[] = {
      {3, 3, {{0, 2, 2}, {0, 1, 3}, {1, 1, 3}}, {2, 3, 2, 2}},
      {4, 4, {{0, 0, 2, 2}, {0, 0, 2, 2}, {1, 1, 3, 3}, {1, 1, 3, 3}}, {4, 4, 4, 4}},
      {5, 3, {{0, 2, 2}, {0, 0, 2}, {0, 1, 3}, {1, 3, 3}, {1, 1, 3}}, {4, 4, 3, 4}},
  };
  for (const ClassCase& c : cases) {
    auto r = prepared(c.nx, c.ny, 2);
    for (int i = 1; i <= c.nx; ++i)
      for (int j = 1; j <= c.ny; ++j)
        EXPECT_EQ(r->node_quad[i][j], c.classes[i - 1][j - 1])
            << c.nx << "x" << c.ny << " node " << i << "," << j;
    EXPECT_EQ(std::vector<int>(r->quad_count, r->quad_count + 4), c.quad_count);
  }
}

TEST(QuadrantClasses, EveryNodeHasAClassAndMirrorsPair) {
  for (int n = 3; n <= 12; ++n)
    for (int m = 3; m <= 12; ++m) {
      auto r = prepared(n, m, 2);
      int total = 0;
      for (int c = 0; c < 4; ++c) total += r->quad_count[c];
      EXPECT_EQ(total, n * m) << n << "x" << m;
      // Classes 0/3 and 1/2 are point mirrors, apart from an odd centre.
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j) {
          // The centre of an odd by odd array is its own mirror, and twice its class can never be
          // 3.
          if (2 * i == n + 1 && 2 * j == m + 1) continue;
          EXPECT_EQ(r->node_quad[i][j] + r->node_quad[n + 1 - i][m + 1 - j], 3)
              << n << "x" << m << " node " << i << "," << j;
        }
    }
}

TEST(WorkingState, InitArraySizes) {
  auto r = prepared(3, 3, 2);
  EXPECT_EQ(r->interval, 2);
  EXPECT_EQ(r->mid_x, 2);
  EXPECT_EQ(r->mid_y, 2);
  // The cast holds only for the reference engine, whose constructor makes a BitmapOccupancy.
  auto& bits = static_cast<BitmapOccupancy&>(r->occupancy()).bits();
  // Rows are 2 * (2 + 2) + 5 = 13 and words (2 + 2) * 2 / 32 + 5 = 5, so x runs to 12 and y to 5 *
  // 32 - 1 = 159.
  ASSERT_EQ(bits.size(), 13u);
  for (const auto& row : bits) EXPECT_EQ(row.size(), 5u);
  EXPECT_EQ(r->node_path[2][3], 5);
  EXPECT_EQ(r->node_stage[3][0], -1);
  EXPECT_EQ(r->node_stage[0][2], -1);
  EXPECT_EQ(r->node_stage[3][4], UNROUTED);
  EXPECT_EQ(r->node_stage.size(), 8u);
  EXPECT_EQ(r->work_paths.size(), 9u);
  // Outside the frame counts as occupied; inside it starts clear.
  EXPECT_TRUE(r->occupancy().is_free(12, 159));
  EXPECT_FALSE(r->occupancy().is_free(13, 0));
  EXPECT_FALSE(r->occupancy().is_free(0, 160));
  EXPECT_FALSE(r->occupancy().is_free(-1, 3));
}

TEST(WorkingState, FlipsAreInvolutions) {
  auto r = prepared(5, 4, 2);
  r->rule_central();
  auto before = std::make_tuple(r->node_stage, r->node_quad, r->node_path, r->node_done);
  r->flip_x();
  EXPECT_NE(r->node_quad, std::get<1>(before));
  // flip_x reverses j within each i, so j = 1 swaps with j = 4; flip_y reverses the order of i, so
  // 1 swaps with 5.
  EXPECT_EQ(r->node_quad[2][1], std::get<1>(before)[2][4]);
  r->flip_x();
  EXPECT_EQ(std::make_tuple(r->node_stage, r->node_quad, r->node_path, r->node_done), before);
  r->flip_y();
  EXPECT_EQ(r->node_path[3], std::get<2>(before)[3]);  // odd middle stays
  EXPECT_EQ(r->node_path[1], std::get<2>(before)[5]);
  EXPECT_EQ(r->node_path[6], std::get<2>(before)[6]);  // spare untouched
  r->flip_y();
  EXPECT_EQ(std::make_tuple(r->node_stage, r->node_quad, r->node_path, r->node_done), before);
}

TEST(WorkingState, RefusesArraysThatCannotFit) {
  RouteRuleBasedImpl r;
  r.set_node(100000, 100000);
  try {
    // 29300 * 100001 + 1 exceeds INT_MAX, so the coordinate check refuses before memory is
    // compared.
    r.refuse_if_too_large(29300);
    FAIL() << "no refusal";
  } catch (const RouteError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("100000x100000"), std::string::npos) << what;
    EXPECT_EQ(what.find('\n'), std::string::npos);
  }
  r.set_node(1000, 1000);
  EXPECT_NO_THROW(r.refuse_if_too_large(294));
  r.set_node(20000, 20000);
  // The grid is 5860 * 20001 + 1 = 117205861 points wide, within the coordinate range, so this
  // refusal rests on the memory estimate and on what the machine has.
  EXPECT_THROW(r.refuse_if_too_large(5860), RouteError);
}

}  // namespace
