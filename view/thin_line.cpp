/*
 * Sets up the painter, which keeps a bare pointer to the canvas's pixels, so these must stay in
 * place while it draws.
 */
#include "view/thin_line.h"

#include <opencv2/imgproc.hpp>

ThinLinePainter::ThinLinePainter(cv::Mat& canvas)
    : rows_(canvas.data), row_bytes_(ptrdiff_t(canvas.step[0])), width_(canvas.cols), height_(canvas.rows) {}

void ThinLinePainter::set_colour(const cv::Scalar& colour) {
  for (int c = 0; c < 3; ++c) colour_[c] = cv::saturate_cast<uchar>(colour[c]);
}

bool ThinLinePainter::clip(cv::Point& a, cv::Point& b) const {
  return cv::clipLine(cv::Size(width_, height_), a, b) && inside(a) && inside(b);
}
