// Compares a rendered vector picture with the raster picture of the same
// run. Wherever the raster shows a colour across a whole 3 x 3 block of
// pixels (inside a node square, along the middle of a thick route, in a
// dot, on white background), the rendering must show that colour too. The
// pixels at the edges of shapes are left out: a renderer smooths them, and
// the vector picture puts every point where the grid has it, within the
// pixel to which the raster truncates it, so its edges may lie up to a
// pixel from the raster's (its lines are 2 and 3 pixels wide, the
// raster's 1 and 3). Two differences remain, which the arrays checked here
// avoid: where cells are 3 to 4 pixels, truncation brings some tracks a
// pixel closer in the raster, which fills the gap between them, while the
// vector picture keeps the true gap (100 x 100 pins at --img-size 12000:
// 7 % of the route pixels compared); and dots are circles in grid units,
// so where cells are far from square (arrays of a few pins a side) they
// are narrower than the raster's round dots along the longer cell side.
// Usage: render_agreement RASTER RENDERED [--all-colours]
// With --all-colours every colour of a plain array's drawing must be among
// the pixels compared. The colours of ball maps (g balls, board layers) are
// compared wherever they are found. Prints the counts; exit status 0 when the pictures agree.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

namespace {

const int kTolerance = 8;  // per channel

bool uniform_around(const cv::Mat& img, int r, int c) {
  const cv::Vec3b centre = img.at<cv::Vec3b>(r, c);
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc)
      if (img.at<cv::Vec3b>(r + dr, c + dc) != centre) return false;
  return true;
}

bool close(const cv::Vec3b& a, const cv::Vec3b& b) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(int(a[k]) - int(b[k])) > kTolerance) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: render_agreement RASTER RENDERED [--all-colours]\n");
    return 2;
  }
  const bool all_colours = argc > 3 && std::strcmp(argv[3], "--all-colours") == 0;
  cv::Mat raster = cv::imread(argv[1], cv::IMREAD_COLOR);
  cv::Mat rendered = cv::imread(argv[2], cv::IMREAD_COLOR);
  if (raster.empty() || rendered.empty()) {
    std::fprintf(stderr, "cannot read %s or %s\n", argv[1], argv[2]);
    return 2;
  }
  if (raster.size() != rendered.size()) {
    std::fprintf(stderr, "sizes differ: %dx%d and %dx%d\n", raster.cols, raster.rows, rendered.cols,
                 rendered.rows);
    return 1;
  }
  struct Colour {
    const char* what;
    cv::Vec3b bgr;
  } colours[] = {{"white", {255, 255, 255}},
                 {"route to the top or bottom", {0, 250, 0}},
                 {"route to the left or right", {250, 250, 0}},
                 {"routed node", {200, 75, 75}},
                 {"unrouted node or border dot", {200, 0, 0}},
                 {"ball that needs no route", {128, 128, 128}},
                 {"route of board layer 2", {0, 140, 255}},
                 {"route of board layer 3", {200, 0, 200}},
                 {"route of board layer 5", {45, 82, 160}},
                 {"route of board layer 6", {0, 160, 160}}};
  const int kPlainColours = 5, kColours = int(sizeof colours / sizeof colours[0]);
  std::map<int, long> compared, wrong;
  for (int r = 1; r + 1 < raster.rows; ++r)
    for (int c = 1; c + 1 < raster.cols; ++c) {
      if (!uniform_around(raster, r, c)) continue;
      const cv::Vec3b want = raster.at<cv::Vec3b>(r, c);
      for (int k = 0; k < kColours; ++k)
        if (colours[k].bgr == want) {
          ++compared[k];
          if (!close(rendered.at<cv::Vec3b>(r, c), want)) {
            if (wrong[k]++ == 0) {
              const cv::Vec3b got = rendered.at<cv::Vec3b>(r, c);
              std::printf("first disagreement at column %d, row %d: %s, rendered (b,g,r) %d,%d,%d\n", c,
                          r, colours[k].what, got[0], got[1], got[2]);
            }
          }
        }
    }
  bool ok = true;
  for (int k = 0; k < kColours; ++k) {
    if (k >= kPlainColours && compared[k] == 0) continue;
    std::printf("%s: %ld pixels compared, %ld disagree\n", colours[k].what, compared[k], wrong[k]);
    if (wrong[k] != 0) ok = false;
    if (all_colours && k < kPlainColours && compared[k] == 0) ok = false;
  }
  return ok ? 0 : 1;
}
