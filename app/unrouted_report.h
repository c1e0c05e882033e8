// The line that tells a user their solve left pins without a route.
#pragma once

#include <iosfwd>

#include "model/route.h"

// True, after writing "K of N pins have no route" and a line end to `err`,
// when the solve left pins without a route of their own.
bool report_unrouted_pins(const Route& route, std::ostream& err);
