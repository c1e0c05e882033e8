// The solver that computes nothing: it loads a finished solution from a
// path list file.
#pragma once

#include <string>

#include "model/route.h"

// Reads the path list file named at construction when compute runs. The
// k-th token of the file is the route of node id k; node counts and grid
// size are derived from the coordinates read. A file that cannot be opened,
// holds no route, holds a token that is not a list of vertex groups, gives
// no usable interval, or holds fewer routes than its node counts need is
// refused with a RouteError.
class RouteInputAdapterImpl : public Route {
 public:
  std::string file_name;

  explicit RouteInputAdapterImpl(const char* file_name);
  void compute(StepCallback step) override;
};
