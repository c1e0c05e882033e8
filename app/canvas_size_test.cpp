/*
 * Checks the size arithmetic and the refusal messages with tables of worked cases. Expected sizes
 * are exact, so a change in the order of the floating-point steps or in the truncation shows up as
 * a difference of one pixel. The expectations do not stop a loop, so each streams the counts or
 * sides that identify its row.
 */
#include "app/canvas_size.h"

#include <gtest/gtest.h>

namespace {

TEST(CanvasSizeTest, ImageFollowsTheArrayAspect) {
  struct Case {
    int size, nx, ny;
    // Must be 64-bit for the last row: 2000 / 2 * 2000000001 = 2000000001000.
    int64_t width, height;
  } cases[] = {
      {2000, 10, 5, 2000, 1090},
      {2000, 5, 10, 2000, 3666},
      {2000, 18, 18, 2000, 1999},  // 1999.9999999999998 truncated
      {2000, 2147483647, 1, 2000, 0},
      {2000, 1, 2000000000, 2000, 2000000001000},  // beyond int: refused by the caller
  };
  for (const Case& c : cases) {
    CanvasSize s = image_canvas_size(c.size, c.nx, c.ny);
    EXPECT_EQ(s.width, c.width) << c.nx << "x" << c.ny;
    EXPECT_EQ(s.height, c.height) << c.nx << "x" << c.ny;
  }
}

TEST(CanvasSizeTest, WindowGivesTheLongerSideTheWindowSize) {
  // For 10 x 5, 650 / 11 * 6 is about 354.5, cut to 354; 5 x 10 gives the same sides swapped.
  struct Case {
    int nx, ny;
    int64_t width, height;
  } cases[] = {
      {10, 5, 650, 354}, {5, 10, 354, 650}, {3, 1, 650, 325}, {7, 7, 650, 650}, {72, 72, 649, 650},
  };
  for (const Case& c : cases) {
    CanvasSize s = window_canvas_size(650, c.nx, c.ny);
    EXPECT_EQ(s.width, c.width) << c.nx << "x" << c.ny;
    EXPECT_EQ(s.height, c.height) << c.nx << "x" << c.ny;
  }
}

}  // namespace

namespace {

TEST(CanvasSizeTest, ProblemsNameTheLimitAndTheOption) {
  // The limit is tested on both sides: 32768 x 32768 is accepted, and one more row of pixels is
  // refused.
  struct Case {
    int64_t width, height;
    const char* problem;
  } cases[] = {
      {2000, 1090, ""},
      {32768, 32768, ""},  // exactly 2^30 pixels
      {32768, 32769, "the image of 32768x32769 pixels exceeds the limit of 2^30 (1073741824) pixels; "
                     "use a smaller --img-size"},
      {2000, 601000, "the image of 2000x601000 pixels exceeds the limit of 2^30 (1073741824) pixels; "
                     "use a smaller --img-size"},
      {0, 650, "the image would be 0 pixels wide; use a larger --img-size"},
      {650, 0, "the image would be 0 pixels high; use a larger --img-size"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(canvas_problem({c.width, c.height}, "the image", "--img-size"), c.problem)
        << c.width << "x" << c.height;
    // Without the pixel limit only the sides of 0 pixels remain problems.
    const std::string empty = c.width < 1 || c.height < 1 ? c.problem : "";
    EXPECT_EQ(empty_canvas_problem({c.width, c.height}, "the image", "--img-size"), empty)
        << c.width << "x" << c.height;
  }
}

}  // namespace
