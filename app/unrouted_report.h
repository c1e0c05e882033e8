// The lines that tell a user their solve left pins without a valid route.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "model/geometry/route.h"

// Solves whose routes hold at most this many points get the full check of
// a loaded solution as well (shared points, repeated points, step shapes):
// up to there it adds at most a tenth to a run (8% of the instructions of
// a 66 x 66 run, 116,304 points, under callgrind); beyond, the pin check
// alone runs, which costs far less.
constexpr int64_t kFullCheckPoints = int64_t(1) << 17;

// True when the solve left pins without a valid route: after writing
// "K of N pins have no route" and a line end to `err` when pins lack a
// route of their own (routes whose diagonal steps cross get a line each
// before it, the first ten, then a count, as in the check of a loaded
// solution); or, for a solve of at most kFullCheckPoints route points,
// after the lines of the full check (model/check/solution_check.h) when it finds
// problems the pin check does not see (two routes sharing a grid point
// away from the pins, say).
bool report_unrouted_pins(const Route& route, std::ostream& err);
