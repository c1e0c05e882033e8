// Fuzz target for the path list and route file readers, the input adapter
// and its check: any bytes must end in routes or in a RouteError, never in
// a crash, an over-read or a hang, and whatever is accepted must draw and
// write. Inputs beginning with "width" take the route file's reader; when
// the reader in parts (route_file_parts.h) takes them, it must give what
// the line by line reader gives.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "input/input_adapter.h"
#include "model/text/route_file_parts.h"
#include "model/text/route_text.h"
#include "model/geometry/path.h"
#include "view/visualization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);

  std::istringstream in(text);
  Path path;
  while (true) {
    path.read(in);
    if (in.fail()) break;
  }

  static const std::string name = "/tmp/path_list_fuzz_" + std::to_string(getpid()) + ".txt";
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  // The parts reader, with parts of a few bytes on two threads, against
  // the line by line reader.
  if (size > 2) {
    LoadedRoutes parts;
    if (read_written_route_file(name, 2, parts, nullptr, 1 + data[size - 1] % 64)) {
      std::istringstream lines_in(text);
      LoadedRoutes lines;
      try {
        read_route_file(lines_in, lines);
      } catch (const RouteTextError&) {
        std::abort();  // the parts reader took a file the writer could not have written
      }
      if (parts.paths.size() != lines.paths.size() || parts.blank != lines.blank) std::abort();
      for (size_t k = 0; k < parts.paths.size(); ++k)
        if (parts.paths[k] != lines.paths[k] || parts.places[k].line != lines.places[k].line) std::abort();
    }
  }

  // The check's problem lines would flood the fuzzer's log.
  static std::ostringstream discarded;
  std::cerr.rdbuf(discarded.rdbuf());
  discarded.str(std::string());
  // Once with the counts the file's end points give, once with counts a
  // command line could name (from the first two bytes).
  for (int pass = 0; pass < 2; ++pass) {
    auto route = std::make_shared<RouteInputAdapterImpl>(name.c_str());
    if (pass == 1) {
      if (size < 2) break;
      route->expect_nodes(1 + data[0] % 5, 1 + data[1] % 5);
    }
    try {
      route->compute(Route::StepCallback());
    } catch (const RouteError&) {
      continue;
    }
    Visualization picture(97, 61);
    picture.draw_route(route);
    std::ostringstream routes;
    route->print(routes);
  }
  return 0;
}
