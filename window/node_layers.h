// The layers over the routes, for one crop of the picture: node squares in
// node-id order, then the border dots, as Visualization draws them. Only
// the nodes and dots within reach of the crop are visited.
//
// Cost: O(nodes and border pixels near the crop).
#pragma once

#include <cstdint>

#include "model/geometry/route.h"
#include "view/drawing_geometry.h"
#include "window/crop_painter.h"

// The grid coordinates whose pixel (trunc(x * scale) + offset, which never
// decreases with x) can lie within `reach` pixels of [first, last].
void grid_span(int first, int last, int reach, double scale, int offset, int32_t& lo, int32_t& hi);

// The node ids drawn: those below both the node count and the number of
// paths held.
int64_t drawn_ids(const Route& route);

void draw_node_layers(const Route& route, const drawing::PixelScale& s, CropPainter& painter);
