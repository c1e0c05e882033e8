#include "app/save_outputs.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <future>
#include <iostream>
#include <new>
#include <sstream>
#include <vector>

#include <opencv2/core.hpp>

#include "app/output_checks.h"
#include "app/write_progress.h"
#include "layout/layout_file.h"
#include "model/threads/helper_thread.h"
#include "model/text/route_file_writer.h"
#include "output/output_file.h"
#include "view/svg_picture.h"
#include "view/visualization.h"

namespace {

// The line for a picture that cannot be made: too large for the limit, or
// for the memory at hand.
std::string cannot_make(const std::string& path, const std::string& problem) {
  return image_make_failure(path, problem);
}

std::string no_memory(CanvasSize c) {
  return "the image of " + std::to_string(c.width) + "x" + std::to_string(c.height) +
         " pixels does not fit in memory; use a smaller --img-size";
}


// Hands an encoded picture on a chunk at a time, so that writing a large
// one can show its progress.
bool write_in_chunks(const char* data, size_t size, const ByteSink& sink) {
  const size_t chunk = size_t(8) << 20;
  for (size_t at = 0; at < size; at += chunk)
    if (!sink(data + at, std::min(chunk, size - at))) return false;
  return true;
}

// Streams what `produce` writes into `out`, opened for `path` and
// completed (but not placed), with the progress line of large outputs
// (`total` bytes, or -1 when not known in advance). False when it cannot be
// made; out.error() then holds the system's words (empty when the producer
// itself gave up).
bool write_opened(OutputFile& out, const std::string& path, int64_t total,
                  const std::function<bool(const ByteSink&)>& produce) {
  WriteProgress progress(path, total);
  ByteSink sink = progress.wrap([&out](const char* data, size_t n) { return out.write(data, n); });
  return produce(sink) && out.complete();
}

bool write_output(OutputFile& out, const std::string& path, int64_t total,
                  const std::function<bool(const ByteSink&)>& produce) {
  return out.open(path) && write_opened(out, path, total, produce);
}

std::string write_failure(const std::string& path, bool image, const std::string& reason) {
  return image ? image_write_failure(path, reason) : route_file_write_failure(path, reason);
}

}  // namespace

bool RunOutputs::report(const std::string& line) {
  *lines_ << line << std::endl;
  return false;
}

bool RunOutputs::write(const std::string& path, bool image, int64_t total,
                       const std::function<bool(const ByteSink&)>& produce) {
  auto out = std::make_unique<OutputFile>();
  unmakeable_.clear();
  if (!write_output(*out, path, total, produce))
    return report(unmakeable_.empty() ? write_failure(path, image, out->error()) : layout_make_failure(path, unmakeable_));
  written_.push_back(Written{std::move(out), path, image});
  return true;
}

// The vector picture streams into the output file, a megabyte at a time.
bool RunOutputs::save_svg(const std::string& path, CanvasSize size, const Route& route) {
  return write(path, true, -1, [&](const ByteSink& sink) {
    return write_svg_picture(route, size.width, size.height, sink);
  });
}

// A layout streams into the output file like the vector picture; one whose
// coordinates do not fit its format is not made.
bool RunOutputs::save_layout(const std::string& path, const Route& route) {
  return write(path, true, -1, [&](const ByteSink& sink) {
    return write_layout(layout::format_of(path), route, sink, unmakeable_);
  });
}

bool RunOutputs::save_image(const std::string& path, CanvasSize size, const std::shared_ptr<Route>& route) {
  if (layout::format_of(path) != layout::Format::kNone) return save_layout(path, *route);
  // The pixel limit is the raster's: a vector picture allocates no pixels.
  const bool svg = is_svg_name(path);
  std::string problem = svg ? empty_canvas_problem(size, "the image", "--img-size")
                            : canvas_problem(size, "the image", "--img-size");
  if (!problem.empty()) return report(cannot_make(path, problem));
  if (svg) return save_svg(path, size, *route);
  std::vector<uchar> bytes;
  try {
    Visualization vis(int(size.width), int(size.height));
    vis.draw_grid(route->grid_x, route->grid_y);
    vis.draw_route(route);
    if (!vis.encode(path.c_str(), bytes)) return report(image_write_failure(path));
  } catch (const std::bad_alloc&) {
    return report(cannot_make(path, no_memory(size)));
  } catch (const cv::Exception&) {
    // The image library reports a canvas it cannot allocate this way.
    return report(cannot_make(path, no_memory(size)));
  }
  return write(path, true, int64_t(bytes.size()), [&bytes](const ByteSink& sink) {
    return write_in_chunks(reinterpret_cast<const char*>(bytes.data()), bytes.size(), sink);
  });
}

bool RunOutputs::save_routes(const std::string& path, const Route& route) {
  return write(path, false, -1, [&route](const ByteSink& sink) { return write_route_file(route, sink); });
}

bool RunOutputs::save_image_and_routes(const std::string& image_path, CanvasSize size,
                                       const std::shared_ptr<Route>& route, const std::string& routes_path) {
  // Far below the size at which writing shows progress, so that only the
  // route file's progress line is ever on the terminal.
  const int64_t kRasterBytesBeside = int64_t(64) << 20;
  if (is_svg_name(image_path) || layout::format_of(image_path) != layout::Format::kNone || size.width * size.height > kRasterBytesBeside / 3) {
    const bool image_ok = save_image(image_path, size, route);
    return save_routes(routes_path, *route) && image_ok;
  }
  // `file` outlives the task that writes it: a task's future waits for it.
  auto file = std::make_unique<OutputFile>();
  std::string failure;
  auto write_routes = [&] {
    if (write_opened(*file, routes_path, -1, [&route](const ByteSink& sink) { return write_route_file(*route, sink); }))
      return true;
    failure = write_failure(routes_path, false, file->error());
    return false;
  };
  std::future<bool> routes_written;
  if (!file->open(routes_path)) {
    failure = write_failure(routes_path, false, file->error());
    routes_written = std::async(std::launch::deferred, [] { return false; });
  } else {
    routes_written = start_task(write_routes);
  }
  // The picture's lines are held back while the route file's progress
  // line may be on the terminal, and come before the route file's.
  std::ostringstream held;
  lines_ = &held;
  bool image_ok = false;
  try {
    image_ok = save_image(image_path, size, route);
  } catch (...) {
    lines_ = &std::cerr;
    throw;
  }
  const bool routes_ok = routes_written.get();
  lines_ = &std::cerr;
  std::cerr << held.str() << std::flush;
  if (!routes_ok) return report(failure);
  written_.push_back(Written{std::move(file), routes_path, false});
  return image_ok;
}

bool RunOutputs::place_all() {
  std::vector<OutputFile*> files;
  for (Written& w : written_) files.push_back(w.file.get());
  const bool placed = place_together(files.data(), files.size());
  // Lines after the renames, so that no output waits on standard error.
  for (Written& w : written_)
    if (!w.file->error().empty()) report(write_failure(w.path, w.image, w.file->error()));
  written_.clear();
  return placed;
}
