// The crop painter against the image library drawing on the whole canvas.
#include "window/crop_painter.h"

#include <gtest/gtest.h>

#include <random>

#include <opencv2/imgproc.hpp>

namespace {

// Counts differing channel values, not pixels: reshape(1) splits the channels because countNonZero
// takes single-channel input. A white pixel against an ink one counts 3, and zero means the
// pictures are identical.
int differing_pixels(const cv::Mat& a, const cv::Mat& b) { return cv::countNonZero(a.reshape(1) != b.reshape(1)); }

// The ink differs from white in each channel, so a missing or extra pixel can't go unnoticed.
const cv::Scalar kWhite(255, 255, 255), kInk(0, 250, 0);

// Crops to compare: corners, edges, the middle, single pixels, the whole.
std::vector<cv::Rect> crops_of(cv::Size canvas, std::mt19937& rng) {
  std::vector<cv::Rect> crops = {cv::Rect(cv::Point(0, 0), canvas), cv::Rect(0, 0, 1, 1),
                                 cv::Rect(canvas.width - 1, canvas.height - 1, 1, 1)};
  for (int k = 0; k < 6; ++k) {
    // The size is drawn first and the corner from what is left, so the crop stays inside the
    // canvas: with width 40 and w = 12, x is 0 to 28.
    int w = 1 + int(rng() % unsigned(canvas.width)), h = 1 + int(rng() % unsigned(canvas.height));
    int x = int(rng() % unsigned(canvas.width - w + 1)), y = int(rng() % unsigned(canvas.height - h + 1));
    crops.emplace_back(x, y, w, h);
  }
  return crops;
}

// Segments of every kind: axis-aligned, diagonal, any slope, partly or
// wholly off the canvas, far away, single points.
cv::Point random_point(std::mt19937& rng, cv::Size c) {
  // One draw in ten lies far to the left, where clipping has to cope with huge lengths. One in ten
  // falls within a canvas size around the canvas, and the rest at most 2 pixels outside it: -2 to
  // 41 for a width of 40.
  switch (rng() % 10) {
    case 0: return cv::Point(-(1 << 29) + int(rng() % 100), int(rng() % unsigned(c.height)));
    case 1: return cv::Point(int(rng() % unsigned(3 * c.width)) - c.width, int(rng() % unsigned(3 * c.height)) - c.height);
    default: return cv::Point(int(rng() % unsigned(c.width + 4)) - 2, int(rng() % unsigned(c.height + 4)) - 2);
  }
}

TEST(CropPainterTest, CropsEqualTheWholeCanvasDrawing) {
  std::mt19937 rng(7);
  const cv::Size canvases[] = {{40, 30}, {7, 90}, {200, 200}, {1, 1}, {3, 50}};
  for (cv::Size canvas : canvases)
    for (int thickness : {1, 2})
      for (int trial = 0; trial < 120; ++trial) {
        cv::Point a = random_point(rng, canvas), b = a;
        // Three cases in five fix the direction, as random ends would rarely be exactly
        // axis-aligned or diagonal. An offset of 0 gives a single point.
        switch (rng() % 5) {
          case 0: b.x += int(rng() % 60) - 30; break;  // horizontal
          case 1: b.y += int(rng() % 60) - 30; break;  // vertical
          case 2: { int d = int(rng() % 60) - 30; b += cv::Point(d, (rng() % 2) ? d : -d); break; }
          default: b = random_point(rng, canvas);
        }
        cv::Mat whole(canvas, CV_8UC3, kWhite);
        // One library drawing serves as the reference for all nine crops of the trial.
        cv::line(whole, a, b, kInk, thickness, 8, 0);
        for (const cv::Rect& crop : crops_of(canvas, rng)) {
          cv::Mat out(crop.size(), CV_8UC3, kWhite);
          CropPainter painter(canvas, crop, out);
          painter.set_colour(kInk);
          painter.line(a, b, thickness);
          ASSERT_EQ(differing_pixels(out, whole(crop)), 0)
              << "canvas " << canvas << " line " << a << "-" << b << " t " << thickness << " crop " << crop;
        }
      }
}

TEST(CropPainterTest, CirclesAndBoxesEqualTheWholeCanvasDrawing) {
  std::mt19937 rng(8);
  const cv::Size canvas(60, 45);
  for (int trial = 0; trial < 300; ++trial) {
    cv::Point a = random_point(rng, canvas), b = random_point(rng, canvas);
    int radius = int(rng() % 12);
    cv::Mat whole(canvas, CV_8UC3, kWhite);
    cv::rectangle(whole, a, b, kInk, -1, 8, 0);
    // The circle is centred on a corner of the box and has another colour, so the painter must
    // draw the two in the same order to match.
    cv::circle(whole, b, radius, cv::Scalar(200, 0, 0), -1, 8, 0);
    for (const cv::Rect& crop : crops_of(canvas, rng)) {
      cv::Mat out(crop.size(), CV_8UC3, kWhite);
      CropPainter painter(canvas, crop, out);
      painter.set_colour(kInk);
      painter.box(a, b);
      painter.set_colour(cv::Scalar(200, 0, 0));
      painter.circle(b, radius);
      ASSERT_EQ(differing_pixels(out, whole(crop)), 0) << a << b << radius << crop;
    }
  }
}

}  // namespace
