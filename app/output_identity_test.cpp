// The outputs of real solutions of all three solvers against the reference
// writers kept from before: the route file byte for byte (the stream
// writer), the picture pixel for pixel (one library call per item), at the
// saved picture's and the window's sizes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/canvas_size.h"
#include "model/geometry/route.h"
#include "model/text/route_file_writer.h"
#include "testing/route_file_reference.h"
#include "testing/visualization_reference.h"
#include "view/visualization.h"

namespace {

std::string buffered_route_file(const Route& route) {
  std::string text;
  write_route_file(route, [&text](const char* data, size_t size) {
    text.append(data, size);
    return true;
  });
  return text;
}

void expect_same_outputs(const std::shared_ptr<Route>& route, const std::string& what) {
  EXPECT_EQ(buffered_route_file(*route), reference::route_file(*route)) << what;
  for (CanvasSize size : {image_canvas_size(2000, route->node_x, route->node_y),
                          window_canvas_size(650, route->node_x, route->node_y)}) {
    Visualization vis(int(size.width), int(size.height));
    vis.draw_route(route);
    cv::Mat expected = reference::picture(int(size.width), int(size.height), *route);
    EXPECT_EQ(cv::countNonZero(vis.canvas.reshape(1) != expected.reshape(1)), 0)
        << what << " at " << size.width << "x" << size.height;
  }
}

struct Case {
  const char* algo;
  int node_x, node_y;
};

TEST(OutputIdentityTest, RealSolutionsOfEverySolver) {
  const Case cases[] = {
      {"rule", 1, 1},   {"rule", 10, 5},  {"rule", 3, 40},  {"rule", 72, 72}, {"rule", 120, 110},
      {"flow", 2, 2},   {"flow", 10, 5},  {"flow", 24, 17}, {"decircle", 3, 3}, {"decircle", 12, 20},
  };
  for (const Case& c : cases) {
    std::string algo = c.algo;
    std::shared_ptr<Route> route = algo == "rule" ? get_rule_based_algo()
                                   : algo == "flow" ? get_network_flow_algo()
                                                    : get_decircle_algo();
    route->set_node(c.node_x, c.node_y);
    testing::internal::CaptureStdout();  // the solvers' progress lines
    route->compute(Route::StepCallback());
    testing::internal::GetCapturedStdout();
    expect_same_outputs(route, algo + " " + std::to_string(c.node_x) + "x" + std::to_string(c.node_y));
  }
}

}  // namespace
