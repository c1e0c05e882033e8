// Checks screenshots of the window.
//   screenshot_check SHOT
//     the shot shows a drawn solution: both route colours, the colour of
//     routed nodes and the border dots each cover some pixels;
//   screenshot_check SHOT PICTURE X Y
//     the shot equals, pixel for pixel, the crop of PICTURE at column X,
//     row Y of the shot's size (the number of differing pixels is printed);
//   screenshot_check -b SHOT
//     no pixel of the shot is black (a drawing has none: a black pixel is
//     a window not painted).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

namespace {

int shows_a_solution(const cv::Mat& shot) {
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

int equals_crop(const cv::Mat& shot, const cv::Mat& picture, cv::Point at) {
  const cv::Rect crop(at, shot.size());
  if ((crop & cv::Rect(0, 0, picture.cols, picture.rows)) != crop) {
    std::printf("the crop %dx%d at (%d, %d) leaves the %dx%d picture\n", crop.width, crop.height,
                at.x, at.y, picture.cols, picture.rows);
    return 1;
  }
  cv::Mat differ;
  cv::compare(shot.reshape(1), picture(crop).reshape(1), differ, cv::CMP_NE);
  const int count = cv::countNonZero(differ);
  std::printf("%d channel values differ from the crop at (%d, %d)\n", count, at.x, at.y);
  return count == 0 ? 0 : 1;
}

int has_no_black(const cv::Mat& shot) {
  cv::Mat black;
  cv::inRange(shot, cv::Scalar(0, 0, 0), cv::Scalar(0, 0, 0), black);
  const int count = cv::countNonZero(black);
  std::printf("%d black pixels\n", count);
  return count == 0 ? 0 : 1;
}

cv::Mat read(const char* name) {
  cv::Mat image = cv::imread(name, cv::IMREAD_COLOR);
  if (image.empty()) {
    std::fprintf(stderr, "cannot read %s\n", name);
    std::exit(2);
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) return shows_a_solution(read(argv[1]));
  if (argc == 3 && std::string(argv[1]) == "-b") return has_no_black(read(argv[2]));
  if (argc == 5)
    return equals_crop(read(argv[1]), read(argv[2]), cv::Point(std::atoi(argv[3]), std::atoi(argv[4])));
  std::fprintf(stderr, "usage: screenshot_check SHOT [PICTURE X Y] | -b SHOT\n");
  return 2;
}
