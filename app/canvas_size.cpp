/*
 * Turns node counts into picture sizes and words the reason a size cannot be used. The sizing
 * functions check nothing, so a side of 0 or a huge one only shows up when the result goes through
 * a problem function.
 */
#include "app/canvas_size.h"

// Counts are widened before adding 1 so that absurd counts cannot overflow.
static double plus_one(int count) { return double(count) + 1.0; }

// Truncates toward zero like a conversion to int, without its overflow.
static int64_t truncate(double v) { return int64_t(v); }

CanvasSize image_canvas_size(int image_size, int node_x, int node_y) {
  return {image_size, truncate(double(image_size) / plus_one(node_x) * plus_one(node_y))};
}

CanvasSize window_canvas_size(int window_size, int node_x, int node_y) {
  double s = window_size;
  // Equal counts take the second return, so the width is the computed side: 72 x 72 at 650 gives
  // 649x650.
  if (node_x > node_y) return {window_size, truncate(s / plus_one(node_x) * plus_one(node_y))};
  return {truncate(s / plus_one(node_y) * plus_one(node_x)), window_size};
}

std::string empty_canvas_problem(CanvasSize c, const std::string& what, const std::string& option) {
  if (c.width < 1) return what + " would be 0 pixels wide; use a larger " + option;
  if (c.height < 1) return what + " would be 0 pixels high; use a larger " + option;
  return std::string();
}

std::string canvas_problem(CanvasSize c, const std::string& what, const std::string& option) {
  std::string empty = empty_canvas_problem(c, what, option);
  if (!empty.empty()) return empty;
  // The empty check must come first, since 0 x 650 would pass here; exactly 2^30 pixels pass too.
  if (double(c.width) * double(c.height) > double(kMaxCanvasPixels))
    return what + " of " + std::to_string(c.width) + "x" + std::to_string(c.height) +
           " pixels exceeds the limit of 2^30 (1073741824) pixels; use a smaller " + option;
  return std::string();
}
