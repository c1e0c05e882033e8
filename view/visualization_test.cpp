#include "view/visualization.h"

#include <gtest/gtest.h>

#include "testing/test_routes.h"

#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::shared_ptr<Route> worked_example() {
  auto r = std::make_shared<FixedRoute>();
  r->set_node(2, 2);
  r->grid_x = r->grid_y = 7;
  r->paths = {make_path({{2, 2}, {2, 0}}), make_path({{2, 4}, {0, 4}}), make_path({{4, 2}, {6, 2}}),
              make_path({{4, 4}, {5, 4}, {5, 6}})};
  return r;
}

cv::Vec3b at(const Visualization& v, int column, int row) { return v.canvas.at<cv::Vec3b>(row, column); }

const cv::Vec3b kWhite(255, 255, 255), kSide(250, 250, 0), kRoute(0, 250, 0), kNode(200, 75, 75),
    kUnrouted(200, 0, 0), kDot(200, 0, 0);

TEST(VisualizationTest, NewCanvasIsWhite) {
  Visualization v(30, 20);
  EXPECT_EQ(v.canvas.rows, 20);
  EXPECT_EQ(v.canvas.cols, 30);
  EXPECT_EQ(v.canvas.type(), CV_8UC3);
  EXPECT_EQ(cv::countNonZero(v.canvas.reshape(1) != 255), 0);
  v.draw_grid(7, 7);
  EXPECT_EQ(cv::countNonZero(v.canvas.reshape(1) != 255), 0);
}

TEST(VisualizationTest, WorkedExamplePixels) {
  Visualization v(700, 700);
  v.draw_route(worked_example());
  // Route (2,4)->(0,4) ends on the left border: side colour along row 450,
  // thickness 2 (sx = 100).
  EXPECT_EQ(at(v, 150, 450), kSide);
  EXPECT_EQ(at(v, 150, 451), kSide);
  EXPECT_EQ(at(v, 150, 453), kWhite);
  // Route (4,4)->(5,4)->(5,6) ends at x = 5: ordinary colour.
  EXPECT_EQ(at(v, 500, 450), kRoute);
  EXPECT_EQ(at(v, 550, 600), kRoute);
  // Route (2,2)->(2,0) ends on the top border at x = 2: ordinary colour.
  EXPECT_EQ(at(v, 250, 150), kRoute);
  // Route (4,2)->(6,2) ends on the right border.
  EXPECT_EQ(at(v, 550, 250), kSide);
  // Node (2,2): filled square 230..270 over its route.
  EXPECT_EQ(at(v, 230, 230), kNode);
  EXPECT_EQ(at(v, 270, 270), kNode);
  EXPECT_EQ(at(v, 250, 250), kNode);
  EXPECT_EQ(at(v, 229, 250), kWhite);
  EXPECT_EQ(at(v, 250, 229), kRoute);  // the route runs on above the square
  // Border dots of radius 20, over everything, none at three corners.
  EXPECT_EQ(at(v, 50, 50), kDot);
  EXPECT_EQ(at(v, 50 + 20, 50), kDot);
  EXPECT_EQ(at(v, 50 + 21, 50), kWhite);
  EXPECT_EQ(at(v, 250, 50), kDot);  // the end of route (2,2)->(2,0)
  for (int c = 150; c <= 550; c += 100) {
    EXPECT_EQ(at(v, c, 50), kDot);
    EXPECT_EQ(at(v, c, 650), kDot);
    EXPECT_EQ(at(v, 50, c), kDot);
    EXPECT_EQ(at(v, 650, c), kDot);
  }
  EXPECT_EQ(at(v, 650, 50), kWhite);
  EXPECT_EQ(at(v, 50, 650), kWhite);
  EXPECT_EQ(at(v, 650, 650), kWhite);
}

TEST(VisualizationTest, UnroutedNodesAndThinLines) {
  auto r = worked_example();
  r->paths[3] = make_path({{4, 4}});
  // 20 pixels across 7 grid points: cell width below 3, thickness 1.
  Visualization v(20, 700);
  v.draw_route(r);
  int col = int(4 * (20.0 / 7)) + 1;
  EXPECT_EQ(at(v, col, 450), kUnrouted);
  EXPECT_EQ(at(v, 3, 450), kSide);  // route (2,4)->(0,4), one pixel thick
  EXPECT_EQ(at(v, 3, 451), kWhite);

  Visualization wide(700, 700);
  wide.draw_route(r);
  EXPECT_EQ(at(wide, 450, 450), kUnrouted);
  EXPECT_EQ(at(wide, 500, 450), kWhite);  // no line for the unrouted node
}

TEST(VisualizationTest, RoutesEndingInTheCornerCountAsLeftBorder) {
  auto r = std::make_shared<FixedRoute>();
  r->set_node(1, 1);
  r->grid_x = r->grid_y = 7;
  r->paths = {make_path({{3, 3}, {0, 0}})};
  Visualization v(700, 700);
  v.draw_route(r);
  EXPECT_EQ(at(v, 250, 250), kSide);
}

TEST(VisualizationTest, SurvivesRoutesThatDoNotMatchTheirCounts) {
  auto r = worked_example();
  r->paths.resize(2);  // fewer paths than nodes
  Visualization v(70, 70);
  v.draw_route(r);
  r->grid_x = r->grid_y = 0;  // never filled
  v.draw_route(r);
  r->grid_x = r->grid_y = 7;
  r->node_x = -3;
  v.draw_route(r);
  r->node_x = 2;
  r->paths = {make_path({{2, 2}, {2000000000, -2000000000}})};  // far outside
  v.draw_route(r);
  SUCCEED();
}

TEST(VisualizationTest, DenseBorderDotsMatchDrawingEveryPoint) {
  // Far more grid points than pixels: the picture must equal the one that
  // draws a dot for every border point.
  for (int grid : {7, 1999, 5003, 70001}) {
    auto r = std::make_shared<FixedRoute>();
    r->grid_x = grid;
    r->grid_y = grid / 3 + 2;
    Visualization fast(701, 530);
    fast.draw_route(r);
    Visualization naive(701, 530);
    double sx = 701.0 / r->grid_x, sy = 530.0 / r->grid_y;
    int ox = int(0.5 * sx), oy = int(0.5 * sy), radius = int(std::min(sx, sy) * 0.2);
    auto dot = [&](int x, int y) {
      cv::Point p(std::min(std::max(int(x * sx) + ox, 0), 701), std::min(std::max(int(y * sy) + oy, 0), 530));
      cv::circle(naive.canvas, p, radius, cv::Scalar(200, 0, 0), -1, 8, 0);
    };
    dot(0, 0);
    for (int x = 1; x <= r->grid_x - 2; ++x) dot(x, 0), dot(x, r->grid_y - 1);
    for (int y = 1; y <= r->grid_y - 2; ++y) dot(0, y), dot(r->grid_x - 1, y);
    EXPECT_EQ(cv::countNonZero(fast.canvas.reshape(1) != naive.canvas.reshape(1)), 0) << grid;
  }
}

TEST(VisualizationTest, HugeGridsFromAFileAreDrawnQuickly) {
  // A hand-made path list can name a grid of billions of points per side;
  // drawing it must not take one step per grid point.
  auto r = std::make_shared<FixedRoute>();
  r->set_node(1, 2);
  r->grid_x = 1400000001;
  r->grid_y = 2100000001;
  r->paths = {make_path({{0, 0}, {1400000000, 0}}), make_path({{0, 700000000}, {0, 2100000000}})};
  Visualization v(200, 300);
  v.draw_route(r);
  EXPECT_EQ(at(v, 100, 0), kDot);
}

TEST(VisualizationTest, SaveReportsWhatCannotBeWritten) {
  Visualization v(10, 10);
  std::string dir = testing::TempDir();
  std::string good = dir + "/vis_test_" + std::to_string(getpid()) + ".png";
  EXPECT_TRUE(v.save(good.c_str()));
  EXPECT_EQ(std::remove(good.c_str()), 0);
  EXPECT_FALSE(v.save((dir + "/no/such/dir/x.png").c_str()));
  EXPECT_FALSE(v.save((dir + "/vis_test.unknownext").c_str()));
}

}  // namespace
