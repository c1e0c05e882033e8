#include "window/zoom_view.h"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

const int64_t kNoLimit = int64_t(1) << 40;

// A square array's rule: both sides get the window size.
ZoomView::CanvasRule square() {
  return [](int size) { return cv::Size(size, size); };
}

// The grid coordinate at the centre of a window pixel, by the drawing's
// cell rule.
double grid_under(const ZoomView& z, int grid, int pixel, bool x) {
  const double cell = double(x ? z.canvas().width : z.canvas().height) / grid;
  const int inset = int(0.5 * cell);
  return ((x ? z.offset().x : z.offset().y) + pixel + 0.5 - inset) / cell;
}

TEST(ZoomViewTest, NotchesKeepTheGridPointUnderThePointer) {
  struct Case {
    cv::Point pointer;
    int notches;
  } cases[] = {{{100, 500}, 1}, {{325, 325}, 3}, {{7, 640}, 2}, {{600, 20}, 4}};
  for (const Case& c : cases) {
    ZoomView z(square(), 650, 301, 301, kNoLimit);
    const double gx = grid_under(z, 301, c.pointer.x, true);
    const double gy = grid_under(z, 301, c.pointer.y, false);
    for (int i = 0; i < c.notches; ++i) ASSERT_TRUE(z.wheel(ZoomView::kNotch, c.pointer));
    EXPECT_EQ(z.level(), c.notches);
    EXPECT_EQ(z.canvas(), cv::Size(650 << c.notches, 650 << c.notches));
    // Whole-pixel offsets: the point moves by at most half a pixel.
    const double cell = double(z.canvas().width) / 301;
    EXPECT_LE(std::abs(grid_under(z, 301, c.pointer.x, true) - gx) * cell, 0.5 + 1e-9);
    EXPECT_LE(std::abs(grid_under(z, 301, c.pointer.y, false) - gy) * cell, 0.5 + 1e-9);
    EXPECT_EQ(z.view(), cv::Rect(z.offset(), cv::Size(650, 650)));
  }
}

// Notch after notch at one pointer, down to the most zoom: the grid point
// first under the pointer stays under it to half a pixel at every level
// where the picture reaches past the window on that side (rounding each
// notch's offset anew would let the error double from level to level).
TEST(ZoomViewTest, ManyNotchesDoNotDrift) {
  struct Case {
    int nodes_x, nodes_y, grid_x, grid_y;
  } cases[] = {{1000, 1000, 294294, 294294}, {1000, 601, 20021, 12041}, {20, 20, 211, 211}, {100, 40, 303, 123}};
  for (const Case& c : cases) {
    // The window size rule of an array: the longer side gets the size.
    auto rule = [c](int size) {
      if (c.nodes_x > c.nodes_y) return cv::Size(size, int(double(size) / (c.nodes_x + 1) * (c.nodes_y + 1)));
      return cv::Size(int(double(size) / (c.nodes_y + 1) * (c.nodes_x + 1)), size);
    };
    for (int px = 3; px < 650; px += 97) {
      const cv::Point pointer(px, (px * 7) % 300);
      SCOPED_TRACE(testing::Message() << c.grid_x << " x " << c.grid_y << " at " << pointer);
      ZoomView z(rule, 650, c.grid_x, c.grid_y, kNoLimit);
      const double gx = grid_under(z, c.grid_x, pointer.x, true);
      const double gy = grid_under(z, c.grid_y, pointer.y, false);
      ASSERT_GE(z.max_level(), 4);
      while (z.wheel(ZoomView::kNotch, pointer)) {
        const cv::Size room = z.canvas() - z.window();
        if (z.offset().x > 0 && z.offset().x < room.width) {
          EXPECT_LE(std::abs(grid_under(z, c.grid_x, pointer.x, true) - gx) * z.canvas().width / c.grid_x,
                    0.5 + 1e-9) << "level " << z.level();
        }
        if (z.offset().y > 0 && z.offset().y < room.height) {
          EXPECT_LE(std::abs(grid_under(z, c.grid_y, pointer.y, false) - gy) * z.canvas().height / c.grid_y,
                    0.5 + 1e-9) << "level " << z.level();
        }
      }
      EXPECT_EQ(z.level(), z.max_level());
    }
  }
}

TEST(ZoomViewTest, OffsetStaysInsideThePicture) {
  ZoomView z(square(), 650, 301, 301, kNoLimit);
  z.wheel(2 * ZoomView::kNotch, cv::Point(0, 649));
  EXPECT_EQ(z.offset().x, 2);  // the centre of pixel 0 stays: 0.5 x 4 - 0.5, rounded
  ZoomView out = z;
  EXPECT_TRUE(out.wheel(-ZoomView::kNotch, cv::Point(649, 0)));
  EXPECT_EQ(out.offset(), cv::Point(0, 650));  // not left of the picture, nor below it
  const cv::Point zoomed = z.offset();
  z.press(cv::Point(10, 10));
  EXPECT_TRUE(z.drag(cv::Point(5, 50)));  // the picture follows the mouse
  EXPECT_EQ(z.offset(), cv::Point(zoomed.x + 5, zoomed.y - 40));
  z.drag(cv::Point(-5000, -5000));
  EXPECT_EQ(z.offset(), cv::Point(4 * 650 - 650, 4 * 650 - 650));
  z.drag(cv::Point(5000, 5000));
  EXPECT_EQ(z.offset(), cv::Point(0, 0));
  EXPECT_TRUE(z.reset());
  EXPECT_EQ(z.level(), 0);
  EXPECT_FALSE(z.reset());
}

TEST(ZoomViewTest, SmallDeltasAddUpToANotch) {
  ZoomView z(square(), 650, 301, 301, kNoLimit);
  EXPECT_FALSE(z.wheel(50, cv::Point(1, 1)));
  EXPECT_FALSE(z.wheel(50, cv::Point(1, 1)));
  EXPECT_TRUE(z.wheel(20, cv::Point(1, 1)));
  EXPECT_EQ(z.level(), 1);
  EXPECT_FALSE(z.wheel(-119, cv::Point(1, 1)));
  EXPECT_TRUE(z.wheel(-1, cv::Point(1, 1)));
  EXPECT_EQ(z.level(), 0);
  EXPECT_FALSE(z.wheel(-ZoomView::kNotch, cv::Point(1, 1)));  // no less than the whole
}

TEST(ZoomViewTest, MostZoomGivesAboutSixtyFourPixelsPerGridUnit) {
  struct Case {
    int grid;
    int64_t limit;
    int most;
  } cases[] = {
      {301, kNoLimit, 5},      // 2.2 px per unit: 5 doublings give 69
      {3031, kNoLimit, 8},     // 0.21 px: 8 give 55
      {7, kNoLimit, 0},        // already 93 px per unit
      {3031, 650 * 650 * 16, 2},  // the canvas limit stops earlier
  };
  for (const Case& c : cases) {
    ZoomView z(square(), 650, c.grid, c.grid, c.limit);
    EXPECT_EQ(z.max_level(), c.most) << c.grid;
    z.wheel(40 * ZoomView::kNotch, cv::Point(3, 3));
    EXPECT_EQ(z.level(), c.most);
  }
}

TEST(ZoomViewTest, AGridChangeKeepsTheViewWhereItFits) {
  ZoomView z(square(), 650, 3031, 3031, kNoLimit);
  z.wheel(6 * ZoomView::kNotch, cv::Point(600, 600));
  z.set_grid(301, 301);
  EXPECT_EQ(z.level(), 5);
  EXPECT_EQ(z.view() & cv::Rect(cv::Point(0, 0), z.canvas()), z.view());
  EXPECT_EQ(z.view().size(), cv::Size(650, 650));
}

TEST(ZoomViewTest, WideArrayPansAlongItsLongSide) {
  // 10 x 5 nodes: 650 x 354 at level 0.
  ZoomView::CanvasRule wide = [](int size) { return cv::Size(size, int(size / 11.0 * 6.0)); };
  ZoomView z(wide, 650, 33, 18, kNoLimit);
  EXPECT_EQ(z.window(), cv::Size(650, 354));
  z.wheel(ZoomView::kNotch, cv::Point(649, 353));
  EXPECT_EQ(z.canvas(), cv::Size(1300, 709));
  EXPECT_EQ(z.offset(), cv::Point(650, 709 - 354));
}

}  // namespace
