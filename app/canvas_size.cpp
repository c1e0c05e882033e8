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
  if (node_x > node_y) return {window_size, truncate(s / plus_one(node_x) * plus_one(node_y))};
  return {truncate(s / plus_one(node_y) * plus_one(node_x)), window_size};
}

bool canvas_fits(CanvasSize c) {
  const double max_pixels = double(1 << 30);
  return c.width >= 1 && c.height >= 1 && double(c.width) * double(c.height) <= max_pixels;
}
