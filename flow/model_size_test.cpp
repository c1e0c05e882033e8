#include "flow/model_size.h"

#include <climits>

#include "flow/flow_test_util.h"

namespace {

std::string refusal(int64_t gx, int64_t gy, int64_t nodes, int64_t budget) {
  try {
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
  // Arc indices overflow long before node ids do (about 10 arcs a point).
  EXPECT_NE(refusal(15000, 15000, 1, INT64_MAX), "");
  EXPECT_EQ(refusal(14000, 14000, 1, INT64_MAX), "");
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
