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

// The line for a picture that cannot be made: too large for the limit, or
// for the memory at hand.
bool cannot_make(const std::string& path, const std::string& problem) {
  std::cerr << "cannot make an image for " << path << ": " << problem << std::endl;
  return false;
}

std::string no_memory(CanvasSize c) {
  return "the image of " + std::to_string(c.width) + "x" + std::to_string(c.height) +
         " pixels does not fit in memory; use a smaller --img-size";
}

bool report(const std::string& line) {
  std::cerr << line << std::endl;
  return false;
}

}  // namespace

bool save_image(const std::string& path, CanvasSize size, const std::shared_ptr<Route>& route) {
  std::string problem = canvas_problem(size, "the image", "--img-size");
  if (!problem.empty()) return cannot_make(path, problem);
  std::vector<uchar> bytes;
  try {
    Visualization vis(int(size.width), int(size.height));
    vis.draw_grid(route->grid_x, route->grid_y);
    vis.draw_route(route);
    if (!vis.encode(path.c_str(), bytes)) return report(image_write_failure(path));
  } catch (const std::bad_alloc&) {
    return cannot_make(path, no_memory(size));
  } catch (const cv::Exception&) {
    // The image library reports a canvas it cannot allocate this way.
    return cannot_make(path, no_memory(size));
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
