#include "view/visualization.h"

#include "view/drawing_geometry.h"
#include "view/window_wait.h"

#include <algorithm>
#include <vector>

#include <opencv2/highgui.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

using namespace drawing;
const int kLineType = 8;

}  // namespace

Visualization::Visualization(int w, int h)
    : width(w), height(h), canvas(h, w, CV_8UC3, kWhite) {}

void Visualization::draw_grid(int, int) {}

void Visualization::draw_route(std::shared_ptr<Route> route) {
  if (!route || route->grid_x < 1 || route->grid_y < 1) return;
  const PixelScale s = PixelScale::of(width, height, route->grid_x, route->grid_y);
  const int thickness = s.line_thickness();
  // Only node ids that have a path slot are drawn, so a route holding fewer
  // paths than its node counts need is never read past its end.
  const int nx = std::max(route->node_x, 0), ny = std::max(route->node_y, 0);

  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      int id = route->_node2id(i, j);
      if (!has_route(*route, id)) continue;
      const Path& path = route->paths[id];
      const cv::Scalar& colour = route_colour(*route, path);
      for (size_t k = 1; k < path.size(); ++k)
        cv::line(canvas, s.pixel(path[k - 1].x, path[k - 1].y), s.pixel(path[k].x, path[k].y),
                 colour, thickness, kLineType, 0);
    }

  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      int id = route->_node2id(i, j);
      if (id >= int(route->paths.size())) continue;
      cv::Point from, to;
      node_square(*route, s, i, j, from, to);
      const cv::Scalar& colour = has_route(*route, id) ? kRoutedNode : kUnroutedNode;
      cv::rectangle(canvas, from, to, colour, -1, kLineType, 0);
    }

  const int radius = s.dot_radius();
  for_each_border_dot(s, route->grid_x, route->grid_y, [&](cv::Point p) {
    cv::circle(canvas, p, radius, kBorderDot, -1, kLineType, 0);
  });
}

void Visualization::show(const char* title, int delay) {
  cv::namedWindow(title, cv::WINDOW_AUTOSIZE);
  cv::imshow(title, canvas);
  if (delay == 0)
    wait_for_key_or_close(title);
  else
    cv::waitKey(delay);
}

bool Visualization::save(const char* file_name) {
  try {
    return cv::imwrite(file_name, canvas, std::vector<int>());
  } catch (const cv::Exception&) {
    // An extension the image library does not know ends here, not in an
    // uncaught exception; the caller reports the failure.
    return false;
  }
}
