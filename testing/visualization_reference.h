// The picture as drawn with one library call per item: every route segment
// with cv::line, every node with cv::rectangle, every border point with
// cv::circle. Kept for tests and benchmarks as the reference that the
// drawing of Visualization must match pixel for pixel.
#pragma once

#include <algorithm>
#include <memory>

#include <opencv2/imgproc.hpp>

#include "model/geometry/route.h"

namespace reference {

inline void draw_route(cv::Mat& canvas, const Route& route) {
  const int width = canvas.cols, height = canvas.rows;
  if (route.grid_x < 1 || route.grid_y < 1) return;
  const double sx = double(width) / route.grid_x, sy = double(height) / route.grid_y;
  const int ox = int(0.5 * sx), oy = int(0.5 * sy);
  auto truncate = [](double v) { return int(std::min(std::max(v, -double(1 << 29)), double(1 << 29))); };
  auto pixel = [&](double x, double y) { return cv::Point(truncate(x * sx) + ox, truncate(y * sy) + oy); };
  auto clamped = [&](double x, double y) {
    cv::Point p = pixel(x, y);
    return cv::Point(std::min(std::max(p.x, 0), width), std::min(std::max(p.y, 0), height));
  };
  const int thickness = sx >= 3.0 ? 2 : 1;
  const int nx = std::max(route.node_x, 0), ny = std::max(route.node_y, 0);
  auto routed = [&](int id) { return id < int(route.paths.size()) && route.paths[id].size() >= 2; };

  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      int id = route._node2id(i, j);
      if (!routed(id)) continue;
      const Path& path = route.paths[id];
      int last_x = path.back().x;
      cv::Scalar colour = (last_x == 0 || last_x == route.grid_x - 1) ? cv::Scalar(250, 250, 0) : cv::Scalar(0, 250, 0);
      std::vector<Vertex> v;
      path.copy_to(v);
      for (size_t k = 1; k < v.size(); ++k)
        cv::line(canvas, pixel(v[k - 1].x, v[k - 1].y), pixel(v[k].x, v[k].y), colour, thickness, 8, 0);
    }
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      int id = route._node2id(i, j);
      if (id >= int(route.paths.size())) continue;
      int gx, gy;
      route._node2grid(i, j, gx, gy);
      cv::Scalar colour = routed(id) ? cv::Scalar(200, 75, 75) : cv::Scalar(200, 0, 0);
      cv::rectangle(canvas, clamped(gx - 0.2, gy - 0.2), clamped(gx + 0.2, gy + 0.2), colour, -1, 8, 0);
    }
  const int radius = int(std::min(sx, sy) * 0.2);
  auto dot = [&](int x, int y) { cv::circle(canvas, clamped(x, y), radius, cv::Scalar(200, 0, 0), -1, 8, 0); };
  dot(0, 0);
  for (int x = 1; x <= route.grid_x - 2; ++x) dot(x, 0), dot(x, route.grid_y - 1);
  for (int y = 1; y <= route.grid_y - 2; ++y) dot(0, y), dot(route.grid_x - 1, y);
}

// A fresh white canvas with the reference drawing.
inline cv::Mat picture(int width, int height, const Route& route) {
  cv::Mat canvas(height, width, CV_8UC3, cv::Scalar(255, 255, 255));
  draw_route(canvas, route);
  return canvas;
}

}  // namespace reference
