// The picture against the reference drawing with one library call per item
// (visualization_reference.h): every pixel must be the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "testing/test_routes.h"
#include "testing/visualization_reference.h"
#include "view/visualization.h"

namespace {

int differing_pixels(const cv::Mat& a, const cv::Mat& b) { return cv::countNonZero(a.reshape(1) != b.reshape(1)); }

// Routes of random points around a grid: inside, on the border, outside,
// negative, and far away; most segments short, as solver routes are.
std::shared_ptr<Route> random_route(std::mt19937& rng, int node_x, int node_y, int grid_x, int grid_y, int points) {
  auto r = std::make_shared<FixedRoute>();
  r->node_x = node_x;
  r->node_y = node_y;
  r->grid_x = grid_x;
  r->grid_y = grid_y;
  std::uniform_int_distribution<int> any_x(-grid_x / 4, grid_x + grid_x / 4), any_y(-grid_y / 4, grid_y + grid_y / 4);
  std::uniform_int_distribution<int> step(-3, 3), kind(0, 99);
  for (int id = 0; id < node_x * node_y; ++id) {
    Path p;
    int x = any_x(rng), y = any_y(rng);
    int n = kind(rng) < 5 ? 1 : points;  // a few unrouted nodes
    for (int k = 0; k < n; ++k) {
      int what = kind(rng);
      if (what < 2) {
        x = -2000000000 + int(rng() % 1000);  // far outside, saturated pixels
      } else if (what < 10) {
        x = any_x(rng), y = any_y(rng);
      } else {
        x += step(rng), y += step(rng);
      }
      if (kind(rng) < 10) x = kind(rng) < 50 ? 0 : grid_x - 1;  // ends on the side borders
      p.push_back(Vertex(x, y));
    }
    r->paths.push_back(p);
  }
  return r;
}

TEST(VisualizationIdentityTest, RandomRoutesAtEveryScale) {
  struct Case {
    int width, height;  // canvas
    int node_x, node_y, grid_x, grid_y;
    int points;  // per route
  };
  const Case cases[] = {
      {700, 700, 2, 2, 7, 7, 6},            // cells of 100 pixels: thickness 2
      {21, 700, 2, 2, 7, 7, 6},             // cell width 3.0: thickness 2
      {20, 700, 2, 2, 7, 7, 6},             // just below: thickness 1
      {650, 354, 20, 10, 400, 200, 40},     // the window, thin lines
      {2000, 1090, 30, 20, 900, 600, 60},   // enough segments for two threads
      {300, 200, 40, 40, 60000, 50000, 30}, // cells far below a pixel
      {64, 3000, 10, 90, 100000, 9000, 30}, // tall and thin
      {1, 1, 3, 3, 12, 12, 10},             // a one-pixel canvas
  };
  std::mt19937 rng(21);
  for (const Case& c : cases) {
    auto r = random_route(rng, c.node_x, c.node_y, c.grid_x, c.grid_y, c.points);
    Visualization vis(c.width, c.height);
    vis.draw_route(r);
    cv::Mat expected = reference::picture(c.width, c.height, *r);
    EXPECT_EQ(differing_pixels(vis.canvas, expected), 0) << c.width << "x" << c.height << " grid " << c.grid_x;
  }
}

TEST(VisualizationIdentityTest, EncodedBytesAreThoseImwriteWrites) {
  // The picture is encoded in memory and written by the program itself:
  // the file must hold what the image library's own writer writes.
  std::mt19937 rng(2);
  Visualization vis(300, 200);
  vis.draw_route(random_route(rng, 5, 5, 60, 40, 20));
  const std::string base = testing::TempDir() + "/encode_" + std::to_string(getpid());
  for (const char* ext : {".png", ".bmp", ".jpg", ".ppm", ".pnm", ".tif", ".tiff", ".sr", ".ras", ".webp", ".PNG"}) {
    const std::string name = base + ext;
    std::vector<uchar> bytes;
    bool encoded = vis.encode(name.c_str(), bytes);
    bool written = vis.save(name.c_str());
    EXPECT_EQ(encoded, written) << ext;
    if (!written) continue;
    std::ifstream in(name, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, std::string(bytes.begin(), bytes.end())) << ext;
    std::remove(name.c_str());
  }
}

}  // namespace
