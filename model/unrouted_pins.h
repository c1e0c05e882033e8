// Which pins a finished solve left without a route of their own.
#pragma once

#include <cstdint>

#include "model/route.h"

// Counts the pins (nodes) without a route of their own. A pin has one when
// its path has at least two points, starts at its own grid point, ends on
// the border of the grid, and no other pin's route passes through its
// grid point. The last rule catches the flow backend's unrouted pins whose
// point carries another pin's flow: their path is a copy of the rest of
// that route.
//
// Cost: O(N + S + H) for N pins, S segments and H node points that
// segments touch; a segment is checked against the node lattice, not
// walked point by point, so long routes on huge grids cost nothing extra.
int64_t count_unrouted_pins(const Route& route);
