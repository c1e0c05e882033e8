/*
 * Checks cycle cancelling on a solved 6 x 6 array by comparing residual capacities before and
 * after each call. A maximum flow that is not yet shortest loses one negative cycle, while a
 * minimum cost flow must stay untouched.
 */
#include "flow/flow_test_util.h"

namespace {

std::vector<int> caps(const RouteNetworkFlowImpl& g) {
  std::vector<int> c;
  for (const auto& e : g.edges) c.push_back(e.cap);
  return c;
}

TEST(Decircle, CancelsTheCycleOfTheMaximumFlow) {
  auto g = on_grid(6, 6, 2, true);
  printed_by([&] { g->solve(Route::StepCallback()); });
  ASSERT_EQ(g->length(), 130.0);
  // The solve holds its flow on the grid network; decircle() works on the
  // arc store, which takes the flow over first (as here, to compare).
  g->hold_flow_in_arc_store();
  // Matches the numbering of build_model(): the grid is 15 x 15, so s = 2 * 225 + 2 = 452 and t =
  // 453.
  const int s = 2 * g->grid_x * g->grid_y + 2, t = s + 1;

  std::vector<int> before = caps(*g);
  EXPECT_EQ(g->decircle(s, t), -2.0);
  std::vector<int> after = caps(*g);
  int changed_pairs = 0;
  // A push changes an arc and its reverse, stored as e and e ^ 1, so stepping by two counts each
  // pair once.
  for (size_t e = 0; e < before.size(); e += 2) changed_pairs += before[e] != after[e];
  EXPECT_EQ(changed_pairs, 18);
  for (int c : after) EXPECT_GE(c, 0);

  EXPECT_EQ(g->decircle(s, t), 0.0);
  EXPECT_EQ(caps(*g), after);
  ASSERT_FALSE(g->grid_holds_flow());

  int calls = 0;
  g->do_callback(t, [&](const Route*) { ++calls; });
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(g->paths.size(), 36u);
  for (const Path& p : g->paths) EXPECT_GE(p.size(), 2u);
  EXPECT_EQ(g->length(), 128.0);
  EXPECT_TRUE(g->_validate());
}

// decircle() on a fresh solve takes the grid network's flow itself.
TEST(Decircle, TakesTheSolvesFlowItself) {
  auto g = on_grid(6, 6, 2, true);
  printed_by([&] { g->solve(Route::StepCallback()); });
  // Without this precondition the test would not exercise the takeover inside decircle().
  ASSERT_TRUE(g->grid_holds_flow());
  const int s = 2 * g->grid_x * g->grid_y + 2, t = s + 1;
  EXPECT_EQ(g->decircle(s, t), -2.0);
  EXPECT_FALSE(g->grid_holds_flow());
  g->do_callback(t, [](const Route*) {});
  EXPECT_EQ(g->length(), 128.0);
}

TEST(Decircle, LeavesAMinimumCostFlowAlone) {
  auto g = on_grid(6, 6, 2, false);
  printed_by([&] { g->solve(Route::StepCallback()); });
  g->hold_flow_in_arc_store();
  const int s = 2 * g->grid_x * g->grid_y + 2, t = s + 1;
  std::vector<int> before = caps(*g);
  // A minimum cost flow leaves no negative residual cycle, so the call returns before any push.
  EXPECT_EQ(g->decircle(s, t), 0.0);
  EXPECT_EQ(caps(*g), before);
  EXPECT_EQ(g->decircle(s, t), 0.0);
  EXPECT_EQ(caps(*g), before);
}

}  // namespace
