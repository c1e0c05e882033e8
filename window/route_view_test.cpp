// Crops drawn through the route index against the whole picture.
#include "window/route_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "testing/test_routes.h"
#include "view/visualization.h"

namespace {

int differing_pixels(const cv::Mat& a, const cv::Mat& b) { return cv::countNonZero(a.reshape(1) != b.reshape(1)); }

// Views at the corners, the edges, the middle, single pixels and the whole.
std::vector<cv::Rect> views_of(int w, int h) {
  std::vector<cv::Rect> views = {cv::Rect(0, 0, w, h), cv::Rect(0, 0, 1, 1), cv::Rect(w - 1, h - 1, 1, 1),
                                 cv::Rect(w / 2, h / 2, 1, 1)};
  const int vw = std::max(1, w / 3), vh = std::max(1, h / 3);
  for (int x : {0, (w - vw) / 2, w - vw})
    for (int y : {0, (h - vh) / 2, h - vh}) views.emplace_back(x, y, vw, vh);
  views.emplace_back(0, h / 2, w, 1);  // one row
  views.emplace_back(w / 2, 0, 1, h);  // one column
  return views;
}

// Every view of the picture of `route` at each canvas size, drawn through
// the index and through the kept picture, equals that crop of the picture.
void expect_views_exact(const Route& route, const std::vector<cv::Size>& canvases) {
  RouteView view(route);
  for (cv::Size c : canvases) {
    Visualization whole(c.width, c.height);
    whole.draw_route(std::shared_ptr<Route>(std::shared_ptr<Route>(), const_cast<Route*>(&route)));
    for (const cv::Rect& v : views_of(c.width, c.height)) {
      cv::Mat out;
      view.render_by_index(c.width, c.height, v, out);
      ASSERT_EQ(out.size(), v.size());
      ASSERT_EQ(differing_pixels(out, whole.canvas(v)), 0) << "canvas " << c << " view " << v;
      view.render(c.width, c.height, v, out);
      ASSERT_EQ(differing_pixels(out, whole.canvas(v)), 0) << "canvas " << c << " view " << v;
    }
  }
}

// Canvases giving cell widths below and above 3 pixels (thickness 1 and 2),
// and zoomed ones.
std::vector<cv::Size> canvases_for(const Route& r) {
  return {{650, 650}, {r.grid_x * 3, r.grid_y * 3}, {r.grid_x * 3 - 1, r.grid_y * 2},
          {r.grid_x * 17, r.grid_y * 16}, {97, 61}, {1, 1}};
}

std::shared_ptr<Route> solved(std::shared_ptr<Route> r, int n, int m) {
  std::FILE* saved = stdout;
  stdout = std::fopen("/dev/null", "w");
  r->set_node(n, m);
  r->compute(Route::StepCallback());
  std::fclose(stdout);
  stdout = saved;
  return r;
}

TEST(RouteViewTest, ViewsOfRealSolvesAreExact) {
  for (auto r : {solved(get_rule_based_algo(), 12, 9), solved(get_network_flow_algo(), 7, 6),
                 solved(get_decircle_algo(), 6, 5), solved(get_rule_based_algo(), 2, 7)})
    expect_views_exact(*r, canvases_for(*r));
}

// A ball map's solve: g balls in their grey, nothing where no ball is; and
// the same routes as if put on board layers, in the layers' colours.
TEST(RouteViewTest, ViewsOfBallMapsAreExact) {
  auto map = map_of_rows({"o.ooooo", "ooggooo", "oog..oo", "oo..goo", "ooooggo", "ooooo.o"});
  auto r = get_network_flow_algo();
  r->ball_map = map;
  solved(r, map->node_x, map->node_y);
  ASSERT_EQ(r->ball_map, map);
  expect_views_exact(*r, canvases_for(*r));
  ASSERT_EQ(attach_map(*r, map, true), 2);
  expect_views_exact(*r, canvases_for(*r));
}

// Routes with diagonal and arbitrary-slope steps, off the grid and far
// away, unrouted nodes, and fewer paths than nodes.
FixedRoute hand_made_route(std::mt19937& rng) {
  FixedRoute r;
  r.node_x = 5;
  r.node_y = 4;
  r.grid_x = 31;
  r.grid_y = 26;
  std::uniform_int_distribution<int> any_x(-8, 38), any_y(-8, 33), step(-4, 4), kind(0, 99);
  for (int id = 0; id < 19; ++id) {
    Path p;
    int x = any_x(rng), y = any_y(rng);
    const int n = kind(rng) < 10 ? 1 : 2 + kind(rng) % 90;  // some long enough for several blocks
    for (int k = 0; k < n; ++k) {
      const int what = kind(rng);
      if (what < 2)
        x = -2000000000 + int(rng() % 1000);
      else if (what < 8)
        x = any_x(rng), y = any_y(rng);
      else if (what < 30)
        x += step(rng), y += step(rng);  // diagonal and any slope
      else if (what < 65)
        x += step(rng);
      else
        y += step(rng);
      if (kind(rng) < 8) x = kind(rng) < 50 ? 0 : r.grid_x - 1;
      p.push_back(Vertex(x, y));
    }
    r.paths.push_back(p);
  }
  return r;
}

TEST(RouteViewTest, ViewsOfHandMadeRoutesAreExact) {
  std::mt19937 rng(5);
  for (int trial = 0; trial < 6; ++trial) {
    FixedRoute r = hand_made_route(rng);
    expect_views_exact(r, {{650, 650}, {93, 78}, {62, 200}, {400, 300}, {1200, 1000}, {3, 3}});
  }
}

double mean_difference(const cv::Mat& a, const cv::Mat& b) { return cv::norm(a, b, cv::NORM_L1) / double(a.total()); }

// What is ready to render at once, and the stand-ins for the rest: the
// nearest whole picture drawn, cropped and scaled to the view.
TEST(RouteViewTest, StandInsComeFromTheDrawnPictures) {
  auto r = solved(get_rule_based_algo(), 12, 9);
  RouteView view(*r, false);
  const cv::Size whole(650, 500), twice(1300, 1000), large(8000, 6000);  // large: beyond the kept pictures
  ASSERT_FALSE(RouteView::kept_whole(large.width, large.height));
  const cv::Rect crop(100, 60, 300, 200);
  cv::Mat stand_in, exact;
  EXPECT_FALSE(view.ready(whole.width, whole.height));
  EXPECT_FALSE(view.ready(large.width, large.height));
  EXPECT_FALSE(view.stand_in(twice.width, twice.height, crop, stand_in));  // nothing drawn yet

  view.draw_picture(whole.width, whole.height);
  EXPECT_TRUE(view.ready(whole.width, whole.height));
  EXPECT_FALSE(view.ready(twice.width, twice.height));
  EXPECT_FALSE(view.ready(large.width, large.height));
  // At the drawn picture's own scale the stand-in is its exact crop.
  ASSERT_TRUE(view.stand_in(whole.width, whole.height, crop, stand_in));
  view.render(whole.width, whole.height, crop, exact);
  EXPECT_EQ(differing_pixels(stand_in, exact), 0);
  // At twice the scale it shows the same place, not a neighbouring one.
  ASSERT_TRUE(view.stand_in(twice.width, twice.height, crop, stand_in));
  ASSERT_EQ(stand_in.size(), crop.size());
  view.render_by_index(twice.width, twice.height, crop, exact);
  cv::Mat beside;
  view.render_by_index(twice.width, twice.height, crop + cv::Point(24, 24), beside);
  EXPECT_LT(mean_difference(stand_in, exact), 0.5 * mean_difference(stand_in, beside));

  view.build_index();
  EXPECT_TRUE(view.ready(large.width, large.height));
}

TEST(RouteViewTest, TheIndexIsSmallBesideTheRoutes) {
  auto r = solved(get_rule_based_algo(), 40, 40);
  size_t route_bytes = r->paths.capacity() * sizeof(Path);
  for (const Path& p : r->paths) route_bytes += p.capacity_bytes();
  RouteView view(*r);
  // Routes take about 2 bytes a segment; the index a quarter byte, and the
  // first segment of each route.
  EXPECT_LT(view.memory_bytes() * 4, route_bytes);
  EXPECT_EQ(view.picture_bytes(), 0u);
}

}  // namespace
