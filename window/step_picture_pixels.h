// What the step picture's files share: the bytes of the route colours and
// codes, and the walk over a path's drawn segments. Included by
// step_picture*.cpp only.
#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "view/drawing_geometry.h"
#include "window/step_picture.h"

namespace step_pixels {

struct Bytes {
  uchar b[3];
  explicit Bytes(const cv::Scalar& c) : b{uchar(c[0]), uchar(c[1]), uchar(c[2])} {}
};
const Bytes kWhiteBytes(drawing::kWhite);
const Bytes kRouteBytes[] = {Bytes(drawing::kRouteColours[0]), Bytes(drawing::kRouteColours[1]),
                             Bytes(drawing::kRouteColours[2]), Bytes(drawing::kRouteColours[3]),
                             Bytes(drawing::kRouteColours[4]), Bytes(drawing::kRouteColours[5]),
                             Bytes(drawing::kRouteColours[6]), Bytes(drawing::kRouteColours[7])};
static_assert(sizeof kRouteBytes / sizeof kRouteBytes[0] == sizeof drawing::kRouteColours / sizeof drawing::kRouteColours[0],
              "a colour's bytes for each route colour");

// The colour of the route of `code` (0 for none), whose colour index
// (drawing_geometry.h) is colours[code - 1].
inline const uchar* code_colour(uint32_t code, const std::vector<uint8_t>& colours) {
  return code == 0 ? kWhiteBytes.b : kRouteBytes[colours[code - 1]].b;
}

inline uint32_t read_code(const uchar* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }

inline void put_bytes(uchar* p, const uchar* b) {
  p[0] = b[0];
  p[1] = b[1];
  p[2] = b[2];
}

}  // namespace step_pixels

template <class Draw>
void StepPicture::for_each_drawn_segment(const Path& path, size_t first, size_t end, Draw draw) const {
  if (first >= end) return;
  auto it = path.at(first);
  cv::Point from = scale_.pixel(it->x, it->y);
  cv::Point last_from(-1, -1), last_to(-1, -1);  // nothing drawn yet
  for (size_t k = first; k < end; ++k) {
    ++it;
    const cv::Point to = scale_.pixel(it->x, it->y);
    // A segment on the very pixels of the one before it (where cells are
    // far below a pixel, most are) sets nothing new.
    const bool repeat = (from == last_from && to == last_to) || (from == to && to == last_to);
    if (!repeat) {
      draw(from, to);
      last_from = from;
      last_to = to;
    }
    from = to;
  }
}
