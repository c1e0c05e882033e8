#include "view/thin_line.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <opencv2/imgproc.hpp>

namespace {

const cv::Scalar kWhite(255, 255, 255);

int differing_pixels(const cv::Mat& a, const cv::Mat& b) {
  return cv::countNonZero(a.reshape(1) != b.reshape(1));
}

struct Line {
  cv::Point a, b;
  cv::Scalar colour;
};

// The library's drawing, one call per line: the reference.
cv::Mat library_picture(cv::Size size, const std::vector<Line>& lines) {
  cv::Mat m(size, CV_8UC3, kWhite);
  for (const Line& l : lines) cv::line(m, l.a, l.b, l.colour, 1, 8, 0);
  return m;
}

// The painter's drawing.
cv::Mat painted_picture(cv::Size size, const std::vector<Line>& lines) {
  cv::Mat m(size, CV_8UC3, kWhite);
  ThinLinePainter painter(m);
  for (const Line& l : lines) {
    painter.set_colour(l.colour);
    painter.draw(l.a, l.b);
  }
  return m;
}

TEST(ThinLineTest, EveryShortLineAroundASmallCanvas) {
  // All pairs of ends on and around a 7 x 5 canvas: every slope, both
  // orders, clipping at each border and lines missing the canvas.
  const cv::Size size(7, 5);
  std::vector<cv::Point> ends;
  for (int x = -4; x <= 10; ++x)
    for (int y = -4; y <= 8; ++y) ends.emplace_back(x, y);
  for (const cv::Point& a : ends)
    for (const cv::Point& b : ends) {
      std::vector<Line> one = {{a, b, cv::Scalar(10, 20, 30)}};
      cv::Mat expected = library_picture(size, one);
      ASSERT_EQ(differing_pixels(painted_picture(size, one), expected), 0) << a << " " << b;
    }
}

TEST(ThinLineTest, PixelsAreTheLineIteratorsPixels) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> coord(-60, 160);
  const cv::Size size(101, 77);
  for (int i = 0; i < 3000; ++i) {
    cv::Point a(coord(rng), coord(rng)), b(coord(rng), coord(rng));
    cv::Mat expected(size, CV_8UC3, kWhite);
    cv::LineIterator it(expected, a, b, 8, true);
    for (int k = 0; k < it.count; ++k, ++it) (*it)[0] = 0;
    cv::Mat painted(size, CV_8UC3, kWhite);
    ThinLinePainter painter(painted);
    painter.set_colour(cv::Scalar(0, 255, 255));
    painter.draw(a, b);
    ASSERT_EQ(differing_pixels(painted, expected), 0) << a << " " << b;
  }
}

TEST(ThinLineTest, ManyOverlappingLines) {
  // Later lines overwrite earlier ones, in every colour.
  struct Case {
    cv::Size size;
    int range;  // ends within [-range, size + range]
  };
  const Case cases[] = {
      {{300, 200}, 50}, {{300, 200}, 1000}, {{1, 1}, 3}, {{1, 9}, 4}, {{640, 3}, 2000},
      {{257, 311}, 1 << 29},  // ends at the saturation limit of pixel positions
  };
  std::mt19937 rng(9);
  for (const Case& c : cases) {
    std::uniform_int_distribution<int> x(-c.range, c.size.width + c.range);
    std::uniform_int_distribution<int> y(-c.range, c.size.height + c.range);
    std::uniform_int_distribution<int> channel(0, 255);
    std::vector<Line> lines;
    for (int i = 0; i < 2000; ++i)
      lines.push_back({{x(rng), y(rng)}, {x(rng), y(rng)}, cv::Scalar(channel(rng), channel(rng), channel(rng))});
    EXPECT_EQ(differing_pixels(painted_picture(c.size, lines), library_picture(c.size, lines)), 0)
        << c.size << " range " << c.range;
  }
}

}  // namespace
