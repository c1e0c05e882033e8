// Picture sizes that follow the aspect of the node array.
#pragma once

#include <cstdint>
#include <string>

// Wide enough for the sizes that absurd node counts produce, so that the
// caller can refuse them instead of overflowing.
struct CanvasSize {
  int64_t width;
  int64_t height;
};

// The saved image: width is the image size, height follows the ratio of
// (count + 1). Worked in doubles in this order, then truncated, so that
// 18 x 18 nodes give 1999 rows, not 2000.
CanvasSize image_canvas_size(int image_size, int node_x, int node_y);

// A window: the longer side of the node array gets the window size.
CanvasSize window_canvas_size(int window_size, int node_x, int node_y);

// Pictures beyond this many pixels (3 bytes each) are refused rather than
// left to fail inside the image library.
constexpr int64_t kMaxCanvasPixels = int64_t(1) << 30;

// Why a picture of this size cannot be made, naming the limit and the size
// option that helps (`what` names the picture, e.g. "the window", `option`
// its size option); empty when it can be made.
std::string canvas_problem(CanvasSize c, const std::string& what, const std::string& option);

// The same for a picture without a pixel limit (a vector picture): only a
// side of 0 pixels is a problem.
std::string empty_canvas_problem(CanvasSize c, const std::string& what, const std::string& option);
