// Writing a solution's layout in the format its file name asks for.
#pragma once

#include <string>

#include "layout/layout_content.h"
#include "model/util/byte_sink.h"
#include "model/geometry/route.h"

// Writes the layout of `route` in format `f` into `sink`. False when the
// sink refused (problem left empty) or the layout cannot be made (problem
// set to the line naming why).
bool write_layout(layout::Format f, const Route& route, const ByteSink& sink, std::string& problem);
