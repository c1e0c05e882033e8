#include "app/save_outputs.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <new>
#include <vector>

#include <opencv2/core.hpp>

#include "app/output_checks.h"
#include "app/output_file.h"
#include "app/write_progress.h"
#include "model/route_file_writer.h"
#include "view/svg_picture.h"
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

// Hands an encoded picture on a chunk at a time, so that writing a large
// one can show its progress.
bool write_in_chunks(const char* data, size_t size, const ByteSink& sink) {
  const size_t chunk = size_t(8) << 20;
  for (size_t at = 0; at < size; at += chunk)
    if (!sink(data + at, std::min(chunk, size - at))) return false;
  return true;
}

}  // namespace

// The vector picture streams into the output file, a megabyte at a time.
bool save_svg(const std::string& path, CanvasSize size, const Route& route) {
  OutputFile out;
  if (!out.open(path)) return report(image_write_failure(path, out.error()));
  WriteProgress progress(path);
  ByteSink sink = progress.wrap([&out](const char* data, size_t n) { return out.write(data, n); });
  if (!write_svg_picture(route, int(size.width), int(size.height), sink) || !out.commit())
    return report(image_write_failure(path, out.error()));
  return true;
}

bool save_image(const std::string& path, CanvasSize size, const std::shared_ptr<Route>& route) {
  std::string problem = canvas_problem(size, "the image", "--img-size");
  if (!problem.empty()) return cannot_make(path, problem);
  if (is_svg_name(path)) return save_svg(path, size, *route);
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
  WriteProgress progress(path, int64_t(bytes.size()));
  ByteSink sink = progress.wrap([&out](const char* data, size_t n) { return out.write(data, n); });
  if (!out.open(path) || !write_in_chunks(reinterpret_cast<const char*>(bytes.data()), bytes.size(), sink) ||
      !out.commit())
    return report(image_write_failure(path, out.error()));
  return true;
}

bool save_routes(const std::string& path, const Route& route) {
  OutputFile out;
  if (!out.open(path)) return report(route_file_write_failure(path, out.error()));
  WriteProgress progress(path);
  bool written = write_route_file(route, progress.wrap([&out](const char* data, size_t size) {
    return out.write(data, size);
  }));
  if (!written || !out.commit()) return report(route_file_write_failure(path, out.error()));
  return true;
}
