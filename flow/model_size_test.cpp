#include "flow/model_size.h"

#include <climits>

#include "flow/flow_test_util.h"

namespace {

std::string refusal(int64_t gx, int64_t gy, int64_t nodes, int64_t budget, bool arc_store = false) {
  try {
    if (arc_store)
      check_arc_store_fits(gx, gy, nodes, budget);
    else
      check_flow_model_fits(gx, gy, nodes, budget);
  } catch (const RouteError& e) {
    return e.what();
  }
  return "";
}

TEST(ModelSize, RefusesAtTheBudgetBoundaryNotBefore) {
  const int64_t need = flow_model_size(311, 311, 900).bytes;
  EXPECT_EQ(refusal(311, 311, 900, need), "");
  std::string line = refusal(311, 311, 900, need - 1);
  EXPECT_NE(line.find("grid 311x311"), std::string::npos) << line;
  EXPECT_NE(line.find("MiB"), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(ModelSize, RefusesIdsBeyondThirtyTwoBitsWhateverTheMemory) {
  // 600 x 600 nodes at interval 176: about 1.1e10 grid points.
  std::string line = refusal(105777, 105777, 360000, INT64_MAX);
  EXPECT_NE(line.find("grid 105777x105777"), std::string::npos) << line;
  EXPECT_NE(line.find("32 bits"), std::string::npos) << line;
  // About 56 bytes a point for the grid network: some 570 GiB.
  EXPECT_NE(line.find("GiB"), std::string::npos) << line;
  // The arc store's indices overflow long before node ids do (about 10
  // arcs a point); the grid network the solve holds numbers nodes only.
  // 230 x 230 at interval 68 (grid 15709) is solved on the grid network.
  EXPECT_NE(refusal(15709, 15709, 230 * 230, INT64_MAX, true).find("32 bits"), std::string::npos);
  EXPECT_EQ(refusal(14000, 14000, 1, INT64_MAX, true), "");
  EXPECT_EQ(refusal(15709, 15709, 230 * 230, INT64_MAX), "");
  // Node ids: 2 G + 4 of them must stay below 2^31.
  EXPECT_EQ(refusal(32767, 32767, 1, INT64_MAX), "");
  EXPECT_NE(refusal(32769, 32769, 1, INT64_MAX).find("32 bits"), std::string::npos);
  // Sizes beyond int range are measured, not wrapped.
  EXPECT_NE(refusal(int64_t(INT_MAX) * 4, 3, 1, INT64_MAX).find("32 bits"), std::string::npos);
}

TEST(ModelSize, SolverRefusesAnArrayThatCannotFitBeforeBuilding) {
  // Whether the table answers (interval 294) or the search probes first,
  // the model is far too large for any machine this runs on.
  auto route = std::make_shared<RouteNetworkFlowImpl>(false);
  route->set_node(1000, 1000);
  std::string line;
  testing::internal::CaptureStdout();
  try {
    route->compute(Route::StepCallback());
  } catch (const RouteError& e) {
    line = e.what();
  }
  testing::internal::GetCapturedStdout();
  EXPECT_NE(line.find("Flow model of grid "), std::string::npos) << line;
  EXPECT_TRUE(route->edges.empty());
}

}  // namespace
