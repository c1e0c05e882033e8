// Checks a picture of a ball map's solution (the raster picture, or the
// vector picture as a renderer drew it) against what map_outputs says it
// holds:
//   - a signal ball with a route is a square of the routed pins' colour, a
//     `g` ball one of its own grey, and a position without a ball shows
//     no square (white beside its point, off the grid lines routes take);
//   - each route, halfway along its first segment, is in its colour: on one
//     layer the colour of the border it ends on, layer by layer its board
//     layer's.
// Pixel positions are the picture's (each grid point in the centre of its
// cell). `TOLERANCE` is the largest difference allowed in any channel: 0
// for the raster, more for a renderer's anti-aliased edges.
//
//   map_picture_check EXPECT PICTURE TOLERANCE
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <opencv2/imgcodecs.hpp>

namespace {

struct Expect {
  int grid_x = 0, grid_y = 0, width = 0, height = 0, node_x = 0;
};

// (blue, green, red)
const cv::Vec3b kWhite(255, 255, 255), kRouted(200, 75, 75), kNoRoute(128, 128, 128);
const cv::Vec3b kBoard[] = {{0, 250, 0}, {0, 140, 255}, {200, 0, 200}, {250, 250, 0}, {45, 82, 160}, {0, 160, 160}};
const cv::Vec3b kSide(250, 250, 0), kEdge(0, 250, 0);

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: map_picture_check EXPECT PICTURE TOLERANCE" << std::endl;
    return 2;
  }
  const cv::Mat picture = cv::imread(argv[2], cv::IMREAD_COLOR);
  const int tolerance = std::atoi(argv[3]);
  if (picture.empty()) {
    std::cerr << "cannot read " << argv[2] << std::endl;
    return 2;
  }
  Expect e;
  std::ifstream in(argv[1]);
  std::string line;
  std::string all;
  while (std::getline(in, line)) {
    all += line + "\n";
    std::istringstream f(line);
    std::string kind;
    f >> kind;
    if (kind == "picture") f >> e.grid_x >> e.grid_y >> e.width >> e.height;
    if (kind == "map") f >> e.node_x;
  }
  if (picture.cols != e.width || picture.rows != e.height) {
    std::cerr << argv[2] << ": " << picture.cols << "x" << picture.rows << ", not " << e.width << "x" << e.height
              << std::endl;
    return 1;
  }
  const double sx = double(e.width) / e.grid_x, sy = double(e.height) / e.grid_y;
  auto pixel = [&](double x, double y) {
    return cv::Point(int(x * sx) + int(0.5 * sx), int(y * sy) + int(0.5 * sy));
  };
  const int k = (e.grid_x - 1) / (e.node_x + 1);
  int faults = 0;
  auto expect_colour = [&](cv::Point at, const cv::Vec3b& want, const std::string& what) {
    const cv::Vec3b got = picture.at<cv::Vec3b>(at);
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(got[c]) - int(want[c])) > tolerance) {
        if (++faults <= 10)
          std::cerr << argv[2] << ": " << what << " at pixel (" << at.x << "," << at.y << ") is (" << int(got[0])
                    << "," << int(got[1]) << "," << int(got[2]) << "), not (" << int(want[0]) << ","
                    << int(want[1]) << "," << int(want[2]) << ")" << std::endl;
        return;
      }
  };
  std::istringstream f(all);
  while (std::getline(f, line)) {
    std::istringstream w(line);
    std::string kind, name;
    w >> kind >> name;
    if (kind == "ball") {
      int i, j, layer;
      std::string ball;
      w >> i >> j >> ball >> layer;
      const cv::Point at = pixel(k * (i + 1), k * (j + 1));
      if (ball == "o") expect_colour(at, kRouted, "ball " + name);
      if (ball == "g") expect_colour(at, kNoRoute, "g ball " + name);
      // Routes may pass a position without a ball, along the grid lines
      // through it; a square there would also cover the points beside them.
      if (ball == ".") expect_colour(pixel(k * (i + 1) + 0.15, k * (j + 1) + 0.15), kWhite, "no ball at " + name);
    } else if (kind == "route") {
      int layer;
      double x, y;
      w >> layer >> x >> y;
      // The route's colour on one layer: by the border it ends on, which
      // the sample cannot tell; either of the two.
      const cv::Point at = pixel(x, y);
      if (layer > 0) {
        expect_colour(at, kBoard[(layer - 1) % 6], "route of " + name + " on layer " + std::to_string(layer));
      } else {
        const cv::Vec3b got = picture.at<cv::Vec3b>(at);
        const cv::Vec3b& near = std::abs(int(got[0]) - 250) <= tolerance ? kSide : kEdge;
        expect_colour(at, near, "route of " + name);
      }
    }
  }
  return faults == 0 ? 0 : 1;
}
