/*
 * Writes the grid-to-canvas transform and sizes the border dots in grid units.
 */
#include "view/svg_scale.h"

#include <charconv>
#include <cstdint>

namespace {

// The shortest text that reads back as the same double.
std::string text(double v) {
  char digits[32];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

}  // namespace

std::string SvgScale::transform() const {
  const int64_t ox = int64_t(0.5 * sx_), oy = int64_t(0.5 * sy_);
  std::string t = "translate(" + std::to_string(ox) + " " + std::to_string(oy) + ") scale(" + text(sx_);
  // One factor scales both axes, so square cells of 7 pixels give "translate(3 3) scale(7)".
  if (sy_ != sx_) t += " " + text(sy_);
  return t + ")";
}

double SvgScale::dot_diameter() const {
  const int64_t r = int64_t(std::min(sx_, sy_) * 0.2);
  // Cells of 12 pixels give r = 2 and 4/12; cells of 4 give r = 0, so the minimum 2/4 decides.
  return std::max(2.0 * double(r) / std::max(sx_, sy_), kMinPixels / std::min(sx_, sy_));
}
