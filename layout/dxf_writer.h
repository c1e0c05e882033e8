// The layout of a solution as an ASCII DXF drawing (AutoCAD 2000, units
// of micrometres: one grid unit is 1 um, as in the other layouts).
//
// DXF has no cells and no layer numbers: the drawing is the model space,
// and the layers of layout_content.h are named
//   ROUTES_SIDE (1/0), ROUTES_EDGE (1/1), PINS (2/0), PINS_UNROUTED (2/1),
//   OUTLINE (3/0),
// each defined in the LAYER table (beside layer 0) with its colour.
// Each route is one open LWPOLYLINE through its points with a constant
// width of half a unit, each pin and the outline a closed LWPOLYLINE, in
// the order of the other layouts. Coordinates are written as decimal
// numbers in grid units, exactly (whole numbers, and the pins' corners at
// tenths).
//
// Cost: one pass over the routes' points, about 15 bytes a point;
// memory: one chunk (chunk_buffer.h).
#pragma once

#include "model/util/byte_sink.h"
#include "model/geometry/route.h"

// Writes the DXF drawing of `route` into `sink`. False when the sink refused.
bool write_dxf_layout(const Route& route, const ByteSink& sink);
