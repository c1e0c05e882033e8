// Which pins a finished solve left without a route of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "model/geometry/crossings.h"
#include "model/geometry/route.h"

struct UnroutedPins {
  int64_t count = 0;
  // Routes whose diagonal steps cross (their pins are counted above).
  std::vector<Crossing> crossings;
};

// Finds the pins (nodes) without a route of their own. A pin has one when
// its path has at least two points, starts at its own grid point, ends on
// the border of the grid, no other pin's route passes through its grid
// point, and no diagonal step of it crosses one of another route (or of
// itself). The rule on other pins' points catches the flow backend's
// unrouted pins whose point carries another pin's flow: their path is a
// copy of the rest of that route. Where pins are and what the border is
// come from pin_grid.h.
//
// On a ball map (not a full array) only signal balls count: the positions
// of other balls and of none have no route.
//
// Cost: O(N + S + H) for N pins, S segments and H node points that
// segments touch; a segment is checked against the node lattice, not
// walked point by point, so long routes on huge grids cost nothing extra.
// Diagonal segments inside the grid (the solvers make none) add their unit
// steps, sorted (crossings.h).
UnroutedPins find_unrouted_pins(const Route& route);
int64_t count_unrouted_pins(const Route& route);
