// Writing the picture and the route file after a run, each whole or not at
// all (output_file.h), each on its own: one output's failure never stops
// the other. A failure prints its one line on standard error.
#pragma once

#include <memory>
#include <string>

#include "app/canvas_size.h"
#include "model/route.h"

// Draws the solution on a canvas of `size`, encodes it in the format of the
// file name's extension and writes it. False when the picture is too large
// (canvas_problem), cannot be allocated, encoded or written.
bool save_image(const std::string& path, CanvasSize size, const std::shared_ptr<Route>& route);

// Writes the route file. False when it cannot be written.
bool save_routes(const std::string& path, const Route& route);
