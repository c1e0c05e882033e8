// The solver names the command line accepts.
#pragma once

#include <memory>
#include <string>

#include "model/geometry/route.h"

// Creates the solver for an algorithm name (exact, case-sensitive) and sets
// `banner` to the line the driver prints for it. Returns an empty pointer
// for a name that is not accepted.
std::shared_ptr<Route> make_backend(const std::string& name, std::string& banner);
