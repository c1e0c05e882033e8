// Outputs refused before any solving, so that nobody waits for a long
// solve to learn that an output cannot be made.
#pragma once

#include <optional>
#include <string>

#include "app/canvas_size.h"

// Whether an image writer handles the file name's extension (any case).
bool image_format_supported(const std::string& path);

// The outputs a run asks for; an empty optional is an output not asked for.
struct OutputNames {
  std::optional<std::string> image;   // -o
  std::optional<std::string> routes;  // -p
  std::optional<std::string> input;   // -i, the path list file read
  std::string input_kind = "path list file";  // what -i holds, for the clash's line
};

// One line when two outputs are the same file, or an output is the path
// list file being read; empty otherwise. Files are compared themselves
// (device and inode, links followed, hard links included), and a name not
// yet taken by its directory and name. Outputs written directly (a terminal,
// /dev/null) clash with nothing.
std::string output_clash(const OutputNames& names);

// The lines of outputs that cannot be made: an image whose extension no
// writer handles, a missing or unwritable directory, a read-only file.
// Empty when every output can be attempted.
std::string unwritable_outputs(const OutputNames& names);

// The line of an image (-o) that cannot be made at `size`, ending in a line
// end: a raster one beyond the pixel limit, any one 0 pixels on a side (an
// SVG has no pixels to count, only its canvas). Empty when there is none or
// no image is asked for. Known from the command line alone, so refused
// before solving.
std::string unmakeable_image(const OutputNames& names, CanvasSize size);

// The line of a layout (-o x.gds, x.oas) whose coordinates cannot fit its
// format's integers even at the smallest interval, ending in a line end;
// empty otherwise, and when the counts come from a file (0).
std::string unmakeable_layout(const OutputNames& names, int node_x, int node_y);
// "cannot make a layout for NAME: PROBLEM".
std::string layout_make_failure(const std::string& path, const std::string& problem);

// "cannot make an image for NAME: PROBLEM", the line of a picture too large
// for the limit (refused before solving) or for the memory at hand.
std::string image_make_failure(const std::string& path, const std::string& problem);

// The line that reports an image that cannot be written: refused before
// solving (no reason), or failed while writing (the system's reason).
std::string image_write_failure(const std::string& path, const std::string& reason = "");
// The same for the route file.
std::string route_file_write_failure(const std::string& path, const std::string& reason = "");
