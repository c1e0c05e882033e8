// The picture of a solution as SVG 1.1: the same drawing as the raster
// picture, at the same pixel positions, as vector graphics that stay sharp
// when zoomed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "model/byte_sink.h"
#include "model/route.h"


// True when a file name asks for a vector picture: it ends in ".svg", in
// any mix of cases.
bool is_svg_name(const std::string& file_name);

// Writes the picture of `route` on a canvas of width x height pixels, in
// chunks of about a megabyte. Layers and order are the raster's: routes,
// then node squares, then border dots; consecutive items of one colour
// share one group, so every item is drawn over the same items as in the
// raster. Positions are whole pixels; line and dot centres sit at pixel
// centres (one translation by half a pixel). The bytes depend on the
// solution and the size alone. False as soon as the sink refuses a chunk;
// the writing then stops.
//
// Cost: one pass over the routes' points, the nodes and the border dots
// that fall on distinct pixels (at most about four per pixel of the
// border); memory: one chunk. About 4.3 MB for 100 x 100 pins and 78 MB
// for 300 x 300 at the default size, formatted at some 200 MB/s
// (bench/svg_bench).
bool write_svg_picture(const Route& route, int64_t width, int64_t height, const ByteSink& sink);
