#include "app/save_outputs.h"

#include <iostream>
#include <new>
#include <vector>

#include <opencv2/core.hpp>

#include "app/output_checks.h"
#include "app/output_file.h"
#include "model/route_file_writer.h"
#include "view/visualization.h"

namespace {

std::string size_text(CanvasSize c) { return std::to_string(c.width) + "x" + std::to_string(c.height); }

bool cannot_make(const std::string& path, CanvasSize size) {
  std::cerr << "cannot make an image of " << size_text(size) << " pixels for " << path << std::endl;
  return false;
}

bool report(const std::string& line) {
  std::cerr << line << std::endl;
  return false;
}

}  // namespace

bool save_image(const std::string& path, CanvasSize size, const std::shared_ptr<Route>& route) {
  if (!canvas_fits(size)) return cannot_make(path, size);
  std::vector<uchar> bytes;
  try {
    Visualization vis(int(size.width), int(size.height));
    vis.draw_grid(route->grid_x, route->grid_y);
    vis.draw_route(route);
    if (!vis.encode(path.c_str(), bytes)) return report(image_write_failure(path));
  } catch (const std::bad_alloc&) {
    return cannot_make(path, size);
  } catch (const cv::Exception&) {
    // The image library reports a canvas it cannot allocate this way.
    return cannot_make(path, size);
  }
  OutputFile out;
  if (!out.open(path) || !out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size()) ||
      !out.commit())
    return report(image_write_failure(path, out.error()));
  return true;
}

bool save_routes(const std::string& path, const Route& route) {
  OutputFile out;
  if (!out.open(path)) return report(route_file_write_failure(path, out.error()));
  bool written = write_route_file(route, [&out](const char* data, size_t size) { return out.write(data, size); });
  if (!written || !out.commit()) return report(route_file_write_failure(path, out.error()));
  return true;
}
