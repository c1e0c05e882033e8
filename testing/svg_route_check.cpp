// Checks that a vector picture draws the routes of the route file of the
// same run: the k-th route line of the picture is the k-th route of the
// file (the file's paths without a route left out), the same line drawn
// from either end.
// Usage: svg_route_check PICTURE.svg ROUTES.txt
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/svg_readback.h"

namespace {

std::string slurp(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The routes of a route file: per path an input record (its start), a
// line record for three points or more (its inner points between two
// midpoints) and an output record (its end); a path without a route is an
// empty line.
std::vector<SvgPolyline> read_route_file(const std::string& text) {
  std::vector<SvgPolyline> routes;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);  // the header
  SvgPolyline route;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string keyword;
    fields >> keyword;
    std::vector<double> v;
    for (double x; fields >> x;) v.push_back(x);
    if (keyword == "input") route = {{int64_t(v[0]), int64_t(v[1])}};
    if (keyword == "line")
      for (size_t k = 2; k + 3 < v.size(); k += 2) route.push_back({int64_t(v[k]), int64_t(v[k + 1])});
    if (keyword == "output") {
      route.push_back({int64_t(v[0]), int64_t(v[1])});
      routes.push_back(canonical_line(route));
    }
  }
  return routes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: svg_route_check PICTURE.svg ROUTES.txt\n");
    return 2;
  }
  const SvgReadback svg = read_svg(slurp(argv[1]));
  if (!svg.error.empty() || svg.layers.size() != 3) {
    std::printf("the picture cannot be read back: %s\n", svg.error.c_str());
    return 1;
  }
  const std::vector<SvgPolyline> file = read_route_file(slurp(argv[2]));
  const std::vector<SvgPolyline>& drawn = svg.layers[0].polylines;
  if (drawn.size() != file.size()) {
    std::printf("the picture draws %zu routes, the route file holds %zu\n", drawn.size(), file.size());
    return 1;
  }
  for (size_t k = 0; k < drawn.size(); ++k)
    if (canonical_line(drawn[k]) != file[k]) {
      std::printf("route %zu of the picture is not the route file's\n", k);
      return 1;
    }
  std::printf("%zu routes drawn as the route file has them\n", drawn.size());
  return 0;
}
