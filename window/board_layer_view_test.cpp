#include "window/board_layer_view.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/test_routes.h"
#include "view/drawing_geometry.h"

namespace {

// What each position shows: its square's colour (- for none) and whether
// its route is drawn.
std::string shown(const Route& r) {
  std::string s;
  for (size_t id = 0; id < r.paths.size(); ++id) {
    const cv::Scalar* c = drawing::node_colour(r, int64_t(id));
    s += !c                                ? '-'
         : *c == drawing::kRoutedNode      ? 'R'
         : *c == drawing::kUnroutedNode    ? 'U'
         : *c == drawing::kNoRouteBall     ? 'G'
         : *c == drawing::kViaBall         ? 'V'
                                           : '?';
    s += drawing::has_route(r, int64_t(id)) ? "+" : " ";
  }
  return s;
}

TEST(BoardLayerViewTest, EachLayerShowsItsRoutesTheBallsStillToEscapeAndTheirVias) {
  // Five positions in a row: routed on layers 1, 2 and 3, a g ball, and a
  // signal ball no layer routed.
  FixedRoute r;
  r.set_node(5, 1);
  r.grid_x = 13;
  r.grid_y = 5;
  r.ball_map = map_of_rows({"ooogo"});
  r.paths = {make_path({{2, 2}, {2, 0}}), make_path({{4, 2}, {4, 0}}), make_path({{6, 2}, {6, 4}}), Path(), Path()};
  r.path_layers = {1, 2, 3, 0, 0};
  ASSERT_EQ(board_layer_count(r), 3);
  EXPECT_EQ(shown(r), "R+R+R+G U ");
  const std::string layers[] = {
      "R+V V G U ",  // layer 1: the others' vias pass through it
      "- R+V G U ",  // layer 2: the ball routed above is gone
      "- - R+G U ",
  };
  for (int b = 1; b <= 3; ++b) {
    const auto view = board_layer_view(r, b);
    EXPECT_EQ(shown(*view), layers[b - 1]) << "layer " << b;
    EXPECT_EQ(view->grid_x, r.grid_x);
    // Its routes keep their layer's colour.
    const size_t id = size_t(b - 1);
    EXPECT_EQ(drawing::route_colour(*view, int64_t(id), view->paths[id]),
              drawing::route_colour(r, int64_t(id), r.paths[id]));
  }
  // The copy holds its own map: the route's is as it was.
  EXPECT_EQ(r.ball_map->at(0, 0), BallKind::kSignal);
  EXPECT_EQ(board_layer_count(worked_example_route()), 0);
}

}  // namespace
