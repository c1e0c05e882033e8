// The picture of a solution as SVG 1.1: the drawing of the raster picture
// as vector graphics, its geometry exact in grid units, so that zooming
// shows the grid itself, not the pixels of the canvas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "model/util/byte_sink.h"
#include "model/geometry/route.h"


// True when a file name asks for a vector picture: it ends in ".svg", in
// any mix of cases.
bool is_svg_name(const std::string& file_name);

// Writes the picture of `route` for a canvas of width x height pixels (the
// width and height attributes), in chunks of about a megabyte. Route
// points, nodes and border points are written in whole grid units under
// one transform onto the canvas (svg_scale.h), so the geometry, and the
// size of the file, do not depend on the canvas; at 1:1 the rendering lies
// within a pixel of the raster picture of the same size.
//
// Layers and order are the raster's: routes, then node squares, then
// border dots; consecutive items of one colour share one group, so every
// item is drawn over the same items as in the raster. Within a group,
// items share <path> elements of relative moves and lines; a route that
// repeats an earlier route's runs is a reference to one shared shape
// (svg_route_lines.h). Styling is given once per layer and colour run.
// The bytes depend on the solution and the size alone. False as soon as
// the sink refuses a chunk; the writing then stops.
//
// Cost: two passes over the routes' points, one over the nodes and one
// over the border points; memory: one chunk and two integers per node.
// About 1.3 MB for 100 x 100 pins, 31 MB for 300 x 300 and 268 MB for
// 600 x 600, formatted at some 110 MB/s (bench/svg_bench).
bool write_svg_picture(const Route& route, int64_t width, int64_t height, const ByteSink& sink);
