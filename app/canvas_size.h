// Picture sizes that follow the aspect of the node array.
#pragma once

#include <cstdint>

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

// Whether a picture of that size may be allocated: at least one pixel, and
// at most 2^30 pixels (3 bytes each); larger ones are refused rather than
// left to fail inside the image library.
bool canvas_fits(CanvasSize c);
