// Filled axis-aligned boxes drawn exactly as the image library fills them.
//
// cv::rectangle(canvas, a, b, colour, -1, 8, 0) fills the closed box between
// the two corners: every pixel (x, y) with min(a.x, b.x) <= x <= max(a.x, b.x)
// and likewise for y, clipped to the image. fill_box sets the same pixels
// with one row copy per row instead of the library's polygon filler (whose
// set-up costs far more than a node's few pixels).
//
// Cost: O(rows + pixels) of the clipped box.
#pragma once

#include <opencv2/core.hpp>

void fill_box(cv::Mat& canvas, cv::Point a, cv::Point b, const cv::Scalar& colour);
