// The lines that tell a user their solve left pins without a route.
#pragma once

#include <iosfwd>

#include "model/route.h"

// True, after writing "K of N pins have no route" and a line end to `err`,
// when the solve left pins without a route of their own. Routes whose
// diagonal steps cross get a line each before it (the first ten, then a
// count), as in the check of a loaded solution.
bool report_unrouted_pins(const Route& route, std::ostream& err);
