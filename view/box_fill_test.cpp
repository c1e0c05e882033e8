/*
 * Compares fill_box with cv::rectangle byte by byte, first for the corner pairs around a tiny
 * canvas, then for random boxes that pile up on one pair of images.
 */
#include "view/box_fill.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <random>

namespace {

TEST(BoxFillTest, EveryBoxAroundASmallCanvasIsTheLibrarysBox) {
  // All corner pairs on and around a 6 x 4 canvas, both orders, boxes of
  // one pixel, one row or column, and boxes partly or wholly outside.
  const cv::Size size(6, 4);
  const cv::Scalar colour(200, 75, 75);
  for (int ax = -3; ax <= 8; ++ax)
    for (int ay = -3; ay <= 6; ++ay)
      for (int bx = -3; bx <= 8; ++bx)
        for (int by = -3; by <= 6; ++by) {
          // clone gives filled its own pixels; a plain Mat copy would share them with expected,
          // and the comparison could not fail.
          cv::Mat expected(size, CV_8UC3, cv::Scalar(255, 255, 255)), filled = expected.clone();
          cv::rectangle(expected, cv::Point(ax, ay), cv::Point(bx, by), colour, -1, 8, 0);
          fill_box(filled, cv::Point(ax, ay), cv::Point(bx, by), colour);
          // countNonZero takes a single channel, so reshape(1) first lays the three channels side
          // by side as extra columns.
          ASSERT_EQ(cv::countNonZero(expected.reshape(1) != filled.reshape(1)), 0)
              << ax << "," << ay << " " << bx << "," << by;
        }
}

TEST(BoxFillTest, LargerBoxesOverEachOther) {
  // The fixed seed repeats the same boxes on a rerun.
  std::mt19937 rng(4);
  std::uniform_int_distribution<int> x(-50, 150), y(-40, 120), channel(0, 255);
  const cv::Size size(100, 80);
  cv::Mat expected(size, CV_8UC3, cv::Scalar(255, 255, 255)), filled = expected.clone();
  for (int i = 0; i < 3000; ++i) {
    cv::Point a(x(rng), y(rng)), b(x(rng), y(rng));
    cv::Scalar colour(channel(rng), channel(rng), channel(rng));
    cv::rectangle(expected, a, b, colour, -1, 8, 0);
    fill_box(filled, a, b, colour);
    ASSERT_EQ(cv::countNonZero(expected.reshape(1) != filled.reshape(1)), 0) << a << " " << b;
  }
}

}  // namespace
