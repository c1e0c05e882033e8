// Fuzz target for the path list reader and the input adapter: any bytes
// must end in routes or in a RouteError, never in a crash, an over-read or
// a hang, and whatever is accepted must draw and write.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "input/input_adapter.h"
#include "model/path.h"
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

  // The check's problem lines would flood the fuzzer's log.
  static std::ostringstream discarded;
  std::cerr.rdbuf(discarded.rdbuf());
  discarded.str(std::string());
  std::shared_ptr<Route> route = get_input_adapter(name.c_str());
  try {
    route->compute(Route::StepCallback());
  } catch (const RouteError&) {
    return 0;
  }
  Visualization picture(97, 61);
  picture.draw_route(route);
  std::ostringstream routes;
  route->print(routes);
  return 0;
}
