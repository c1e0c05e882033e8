// The pictures of the next zoom levels and the index, drawn on a thread of
// their own.
#include "window/drawing_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "testing/test_routes.h"

namespace {

TEST(DrawingAheadTest, DrawsEveryPictureAndTheIndexAndWakesTheWindow) {
  const FixedRoute r = worked_example_route();
  RouteView view(r, false);
  const std::vector<cv::Size> canvases = {{130, 130}, {260, 260}};
  {
    DrawingAhead ahead(view, canvases);
    while (ahead.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A window that comes after the drawing is woken at once.
    int wakes = 0;
    ahead.set_waker([&wakes] { ++wakes; });
    EXPECT_EQ(wakes, 1);
  }
  for (const cv::Size& c : canvases) EXPECT_TRUE(view.ready(c.width, c.height)) << c;
  EXPECT_TRUE(view.ready(20000, 20000));  // the index
}

}  // namespace
