// The layout of a solution as OASIS (layout_content.h says what it holds).
//
// The file: the magic line, START (version 1.0, 1000 database units per
// micron, no name tables), a LAYERNAME record per layer (the names of
// layout_content.h), CELL with the top cell's name, XYRELATIVE, then
// the cell's geometry in CBLOCKs of about a megabyte of records each,
// compressed with deflate (zlib), and the END record. Geometry relies on
// the modal variables: layer, datatype, a path's half-width and extensions
// and a square's side are written when they change, and every position is
// a delta from the one before (XYRELATIVE), so that a path is little more
// than its point list. Routes are PATH records in node order, pins square
// RECTANGLE records in node order, the outline a RECTANGLE; a ball map's
// round pads and vias are CIRCLE records, its ball names TEXT records (the
// names' layer named by a text LAYERNAME). A staircase
// route, Manhattan with alternating steps, takes one signed integer a step
// (oasis_records.h), about two bytes before compression.
//
// Records are compressed on a thread of their own, a chunk behind their
// formatting, which takes about as long.
//
// Cost: one pass over the routes' points (two or three for a route with
// other than alternating horizontal and vertical steps) and deflate;
// memory: two 1 MiB chunks of records (one filled while the other is
// compressed), the file's 4 MiB buffer of compressed blocks, and deflate's
// state (about 256 KiB).
#pragma once

#include <string>

#include "model/util/byte_sink.h"
#include "model/geometry/route.h"

// Writes the OASIS file of `route` into `sink`. False when the sink refused
// (problem left empty) or a coordinate does not fit (problem set to the
// line naming it; what was written is incomplete).
bool write_oasis_layout(const Route& route, const ByteSink& sink, std::string& problem);
