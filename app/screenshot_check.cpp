// Checks that a screenshot shows a drawn solution: both route colours, the
// colour of routed nodes and the border dots must each cover some pixels.
#include <cstdio>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshot_check FILE\n");
    return 2;
  }
  cv::Mat shot = cv::imread(argv[1], cv::IMREAD_COLOR);
  if (shot.empty()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  struct Colour {
    const char* what;
    cv::Vec3b bgr;
  } colours[] = {{"route to the top or bottom", {0, 250, 0}},
                 {"route to the left or right", {250, 250, 0}},
                 {"routed node", {200, 75, 75}},
                 {"border dot", {200, 0, 0}}};
  bool ok = true;
  for (const Colour& c : colours) {
    int count = 0;
    for (int r = 0; r < shot.rows; ++r)
      for (int col = 0; col < shot.cols; ++col) count += shot.at<cv::Vec3b>(r, col) == c.bgr;
    std::printf("%s: %d pixels\n", c.what, count);
    if (count < 50) ok = false;
  }
  return ok ? 0 : 1;
}
