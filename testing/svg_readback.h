// Reads back the vector picture this program writes, for tests and checks:
// the canvas, the transform and, per layer, the polylines of every path in
// the order written. Only what the writer produces is understood: path
// data of M, m, h, v, l and z commands in whole numbers.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using SvgPoint = std::pair<int64_t, int64_t>;
using SvgPolyline = std::vector<SvgPoint>;

struct SvgLayer {
  std::string width, cap;  // attributes of the layer's group
  std::vector<std::string> colours;        // of each subpath, in order
  std::vector<SvgPolyline> polylines;      // each subpath's points
};

struct SvgReadback {
  std::string width, height, transform;
  std::vector<SvgLayer> layers;  // routes, node squares, border dots
  std::string error;             // empty when the text was understood
};

SvgReadback read_svg(const std::string& text);

// The polylines of path data `d`, absolute; "" in `error` when understood.
std::vector<SvgPolyline> parse_path_data(const std::string& d, std::string& error);

// A polyline without repeated points and without points inside a straight
// run, written from the end that sorts first: two polylines that draw the
// same line compare equal.
SvgPolyline canonical_line(const SvgPolyline& line);
