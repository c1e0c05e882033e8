#include "app/save_outputs.h"

#include <algorithm>
#include <cstdint>
#include <functional>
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

// Streams what `produce` writes into the output file at `path`, whole or
// not at all, with the progress line of large outputs (`total` bytes, or -1
// when not known in advance). False with `error` set (the system's words,
// empty when the producer itself gave up) when it cannot be made.
bool write_output(const std::string& path, int64_t total,
                  const std::function<bool(const ByteSink&)>& produce, std::string& error) {
  OutputFile out;
  WriteProgress progress(path, total);
  ByteSink sink = progress.wrap([&out](const char* data, size_t n) { return out.write(data, n); });
  const bool written = out.open(path) && produce(sink) && out.commit();
  error = out.error();
  return written;
}

}  // namespace

// The vector picture streams into the output file, a megabyte at a time.
bool save_svg(const std::string& path, CanvasSize size, const Route& route) {
  std::string error;
  auto produce = [&](const ByteSink& sink) {
    return write_svg_picture(route, size.width, size.height, sink);
  };
  if (!write_output(path, -1, produce, error)) return report(image_write_failure(path, error));
  return true;
}

bool save_image(const std::string& path, CanvasSize size, const std::shared_ptr<Route>& route) {
  // The pixel limit is the raster's: a vector picture allocates no pixels.
  const bool svg = is_svg_name(path);
  std::string problem = svg ? empty_canvas_problem(size, "the image", "--img-size")
                            : canvas_problem(size, "the image", "--img-size");
  if (!problem.empty()) return cannot_make(path, problem);
  if (svg) return save_svg(path, size, *route);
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
  std::string error;
  auto produce = [&bytes](const ByteSink& sink) {
    return write_in_chunks(reinterpret_cast<const char*>(bytes.data()), bytes.size(), sink);
  };
  if (!write_output(path, int64_t(bytes.size()), produce, error))
    return report(image_write_failure(path, error));
  return true;
}

bool save_routes(const std::string& path, const Route& route) {
  std::string error;
  auto produce = [&route](const ByteSink& sink) { return write_route_file(route, sink); };
  if (!write_output(path, -1, produce, error)) return report(route_file_write_failure(path, error));
  return true;
}
