// The problem of one board layer when a ball map is routed layer by layer.
//
// Vias sit in the balls' pads and end at the layer where their ball escapes
// (blind vias). So on layer L:
//  - a signal ball that escaped on a layer above L has nothing below that
//    layer: its point is free (kNone);
//  - a signal ball that escapes on L, on a layer below, or not at all has
//    its via there: it is a source, and no other route passes its point
//    (kSignal);
//  - a `g` ball's via goes down to the planes: its point stays blocked
//    (kNoRoute).
#pragma once

#include <cstdint>
#include <vector>

#include "model/balls/ball_map.h"

// `ball_layers` holds, by node id, the layer on which each ball escaped
// (1 = top), or 0 for a ball that has not (yet). The result is a
// single-layer map at `interval`: no rules, no `tracks` or `layers` line,
// the names and lettering of `map`.
BallMap layer_problem(const BallMap& map, const std::vector<uint8_t>& ball_layers, int layer, int interval);

// The interval a layered map is routed at: `interval K` as given, else
// `tracks T` gives T + 1, else the tracks its pitch, pad, track and space
// allow; 0 where the map gives none of these.
int layered_interval(const BallMap& map);
