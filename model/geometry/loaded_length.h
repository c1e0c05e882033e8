// The total length of loaded routes, as Route::length() gives it (each
// path's length added in path order, so the very same double) with the
// paths' own lengths taken side by side: a loaded solution of a billion
// points prints its cost without a pass on one core.
#pragma once

#include <vector>

#include "model/geometry/path.h"

// Cost: O(points) over `threads` threads, 8 bytes per path.
double loaded_length(const std::vector<Path>& paths, int threads);
