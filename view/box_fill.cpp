/*
 * Orders the two corners, clips the box to the canvas and writes three bytes per pixel, so the
 * canvas must be CV_8UC3.
 */
#include "view/box_fill.h"

#include <algorithm>

void fill_box(cv::Mat& canvas, cv::Point a, cv::Point b, const cv::Scalar& colour) {
  const int left = std::max(std::min(a.x, b.x), 0), right = std::min(std::max(a.x, b.x), canvas.cols - 1);
  const int top = std::max(std::min(a.y, b.y), 0), bottom = std::min(std::max(a.y, b.y), canvas.rows - 1);
  // A box wholly off the canvas ends up here: x from -3 to -1 gives left 0 and right -1.
  if (left > right || top > bottom) return;
  const uchar c[3] = {cv::saturate_cast<uchar>(colour[0]), cv::saturate_cast<uchar>(colour[1]),
                      cv::saturate_cast<uchar>(colour[2])};
  for (int y = top; y <= bottom; ++y) {
    uchar* p = canvas.ptr<uchar>(y) + 3 * left;
    for (int x = left; x <= right; ++x, p += 3) {
      p[0] = c[0];
      p[1] = c[1];
      p[2] = c[2];
    }
  }
}
