// The layout of a solution as a GDSII stream (layout_content.h says what
// it holds).
//
// Records are written big-endian as the format has them: HEADER, BGNLIB
// (a fixed date, so that the bytes depend on the solution alone), LIBNAME,
// UNITS (0.001 user unit, 1e-9 m per database unit), one structure with
// the routes as PATH elements, the pins and the outline as BOUNDARY
// elements, ENDSTR, ENDLIB. An XY record holds at most 8191 points: a
// longer route is split into consecutive paths, each after the first
// starting with the last segment of the one before, so that the corner
// where they meet is drawn whole. A ball map's round pads and vias are
// polygons of 64 corners, its ball names TEXT elements centred on the
// balls, their height in MAG.
//
// Cost: one pass over the routes' points, 8 bytes a point and about 40 a
// path; memory: one chunk (chunk_buffer.h).
#pragma once

#include <string>

#include "model/util/byte_sink.h"
#include "model/geometry/route.h"

// Writes the GDSII stream of `route` into `sink`. False when the sink
// refused (problem left empty) or a coordinate does not fit (problem set
// to the line naming it; what was written is incomplete).
bool write_gds_layout(const Route& route, const ByteSink& sink, std::string& problem);

// Points one XY record can hold.
constexpr size_t kGdsMaxPoints = 8191;
