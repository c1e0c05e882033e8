// Writing the picture and the route file after a run, replaced together.
//
// Each output is written whole to its own temporary file (output_file.h)
// and on its own: one output's failure never stops the other. Only when
// every output has been written does place_all() rename the complete ones
// over their targets, as one change (place_together), so that a failure
// or an interrupt while any of them is written leaves every previous file
// as it was, and an interrupt never finds one output placed and the other
// not. A failure prints its one line on standard error.
//
//   RunOutputs outputs;
//   bool ok = outputs.save_image(...);
//   ok = outputs.save_routes(...) && ok;
//   ok = outputs.place_all() && ok;
//
// What stays unplaced (a failed run, an exception) is removed with the
// object.
#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/canvas_size.h"
#include "model/util/byte_sink.h"
#include "model/geometry/route.h"
#include "output/output_file.h"

class RunOutputs {
 public:
  // Draws the solution on a canvas of `size`, encodes it in the format of
  // the file name's extension and writes it. False when the picture is too
  // large (canvas_problem), cannot be allocated, encoded or written.
  bool save_image(const std::string& path, CanvasSize size, const std::shared_ptr<Route>& route);
  // Writes the route file. False when it cannot be written.
  bool save_routes(const std::string& path, const Route& route);
  // save_image() and save_routes(), with the same files and lines in the
  // same order; beside a small raster picture (whose writing shows no
  // progress line) the route file is written on a thread of its own while
  // the picture is drawn.
  bool save_image_and_routes(const std::string& image_path, CanvasSize size,
                             const std::shared_ptr<Route>& route, const std::string& routes_path);
  // Puts every output written so far in place. False when a rename failed.
  bool place_all();

 private:
  struct Written {
    std::unique_ptr<OutputFile> file;
    std::string path;
    bool image;  // for the failure line
  };
  bool save_svg(const std::string& path, CanvasSize size, const Route& route);
  bool save_layout(const std::string& path, const Route& route);
  // Prints a failure line; false.
  bool report(const std::string& line);
  // Writes one output through write_output and keeps it for place_all().
  bool write(const std::string& path, bool image, int64_t total,
             const std::function<bool(const ByteSink&)>& produce);
  std::vector<Written> written_;
  std::string unmakeable_;  // why the producer gave up, when it was not the sink
  std::ostream* lines_ = &std::cerr;  // where failure lines go
};
