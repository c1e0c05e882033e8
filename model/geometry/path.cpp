#include "model/geometry/path.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Two's-complement wrap instead of signed overflow: inside the grid the
// result is the plain sum; beyond 32 bits it is defined, not undefined.
int32_t wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

}  // namespace

Vertex operator+(const Vertex& a, const Vertex& b) {
  return Vertex(wrap(int64_t(a.x) + b.x), wrap(int64_t(a.y) + b.y));
}
Vertex operator-(const Vertex& a, const Vertex& b) {
  return Vertex(wrap(int64_t(a.x) - b.x), wrap(int64_t(a.y) - b.y));
}
bool operator!=(const Vertex& a, const Vertex& b) { return a.x != b.x || a.y != b.y; }

namespace {

// True when v lies on the line through prev and last. A difference of two
// 32-bit coordinates needs 33 bits and a product of two such differences up
// to 66: differences in 64 bits, products in 128, so that any coordinates
// compare exactly.
bool collinear(Vertex prev, Vertex last, Vertex v) {
  __int128 lhs = __int128(int64_t(v.x) - last.x) * (int64_t(last.y) - prev.y);
  __int128 rhs = __int128(int64_t(v.y) - last.y) * (int64_t(last.x) - prev.x);
  return lhs == rhs;
}

// Steps of 1 to kMaxShortStep units along a direction take one word: the
// direction in the top 3 bits, the length below. Any other step is the
// marker word 0 and the step's x and y as two 32-bit numbers, low half first.
constexpr int64_t kMaxShortStep = 0x1fff;

int direction_of(int64_t dx, int64_t dy) {
  if (dy == 0) return dx > 0 ? 0 : 1;
  if (dx == 0) return dy > 0 ? 2 : 3;
  return 4 + (dx < 0 ? 1 : 0) + (dy < 0 ? 2 : 0);
}

double step_length(int64_t dx, int64_t dy) {
  dx = std::llabs(dx);
  dy = std::llabs(dy);
  if (dx == 0 || dy == 0) return double(dx + dy);
  return double(dx) * 1.4142135623730951;
}

// The step at `at` as a signed 32-bit difference in each coordinate.
Vertex step_at(const uint16_t* at) {
  Vertex s(0, 0);
  Path::decode(at, s);
  return s;
}

size_t words_of(uint16_t first_word) { return (first_word & kMaxShortStep) != 0 ? 1 : 5; }

bool is_short_step(Vertex from, Vertex to) {
  const int64_t ax = std::llabs(int64_t(to.x) - from.x), ay = std::llabs(int64_t(to.y) - from.y);
  const int64_t length = std::max(ax, ay);
  return length >= 1 && length <= kMaxShortStep && (ax == 0 || ay == 0 || ax == ay);
}

void put_long_step(uint16_t* at, Vertex from, Vertex to) {
  const uint32_t ux = uint32_t(to.x) - uint32_t(from.x), uy = uint32_t(to.y) - uint32_t(from.y);
  at[0] = 0;
  at[1] = uint16_t(ux);
  at[2] = uint16_t(ux >> 16);
  at[3] = uint16_t(uy);
  at[4] = uint16_t(uy >> 16);
}

}  // namespace

void Path::encode(Vertex from, Vertex to) {
  if (is_short_step(from, to)) {
    const int64_t dx = int64_t(to.x) - from.x, dy = int64_t(to.y) - from.y;
    const int64_t length = std::max(std::llabs(dx), std::llabs(dy));
    steps_.push_back(uint16_t(direction_of(dx, dy) << 13 | int(length)));
    return;
  }
  steps_.resize(steps_.size() + 5);
  put_long_step(steps_.data() + steps_.size() - 5, from, to);
}

void Path::mirror(bool flip_x, int32_t across_x, bool flip_y, int32_t across_y) {
  auto image = [&](Vertex v) {
    return Vertex(flip_x ? int32_t(uint32_t(across_x) - uint32_t(v.x)) : v.x,
                  flip_y ? int32_t(uint32_t(across_y) - uint32_t(v.y)) : v.y);
  };
  // A short step keeps its length and turns its direction; a long one is
  // written again between the images of its ends.
  static constexpr uint16_t kFlipX[8] = {1, 0, 2, 3, 5, 4, 7, 6};
  static constexpr uint16_t kFlipY[8] = {0, 1, 3, 2, 6, 7, 4, 5};
  Vertex at = first_;
  for (size_t i = 0; i < steps_.size();) {
    const Vertex from = at;
    decode(&steps_[i], at);
    const uint16_t length = steps_[i] & kMaxShortStep;
    if (length == 0) {
      put_long_step(&steps_[i], image(from), image(at));
      i += 5;
      continue;
    }
    uint16_t d = steps_[i] >> 13;
    if (flip_x) d = kFlipX[d];
    if (flip_y) d = kFlipY[d];
    steps_[i] = uint16_t(d << 13 | length);
    ++i;
  }
  first_ = image(first_);
  last_ = image(last_);
}

Vertex Path::before_back() const {
  const Vertex s = step_at(steps_.data() + last_step_);
  return Vertex(int32_t(uint32_t(last_.x) - uint32_t(s.x)), int32_t(uint32_t(last_.y) - uint32_t(s.y)));
}

void Path::push_back(Vertex v) {
  if (size_ == 0) {
    first_ = last_ = v;
    size_ = 1;
    return;
  }
  last_step_ = steps_.size();
  encode(last_, v);
  last_ = v;
  ++size_;
}

bool Path::append(Vertex v) {
  if (size_ >= 2) {
    const Vertex prev = before_back();
    if (collinear(prev, last_, v)) {
      steps_.resize(last_step_);
      encode(prev, v);
      last_ = v;
      return true;
    }
  }
  push_back(v);
  return true;
}

bool Path::append(int d) {
  if (size_ < 2) return false;
  const Vertex prev = before_back();
  push_back(prev.x == last_.x ? last_ + Vertex(0, d) : last_ + Vertex(d, 0));
  return true;
}

bool Path::remove() {
  if (size_ == 0) return false;
  if (size_ == 1) {
    clear();
    return true;
  }
  last_ = before_back();
  steps_.resize(last_step_);
  --size_;
  last_step_ = 0;
  for (size_t at = 0; at < steps_.size(); at += words_of(steps_[at])) last_step_ = at;
  return true;
}

Path::const_iterator Path::at(size_t k) const {
  const_iterator it = begin();
  for (size_t i = 0; i < k; ++i) ++it;
  return it;
}

void Path::copy_to(std::vector<Vertex>& out) const {
  out.resize(size_);
  size_t k = 0;
  for (const Vertex& v : *this) out[k++] = v;
}

void Path::clear() {
  steps_.clear();
  first_ = last_ = Vertex();
  size_ = 0;
  last_step_ = 0;
}

double Path::length() const {
  // Summed step by step in order, as a sum over the points' differences,
  // a long step from the 64-bit difference of its points.
  double sum = 0.0;
  Vertex at = first_;
  const uint16_t* step = steps_.data();
  const uint16_t* const end = step + steps_.size();
  while (step < end) {
    const int64_t length = *step & kMaxShortStep;
    const Vertex from = at;
    const uint16_t* next = decode(step, at);
    if (length == 0)
      sum += step_length(int64_t(at.x) - from.x, int64_t(at.y) - from.y);
    else
      sum += (*step >> 13) < 4 ? double(length) : double(length) * 1.4142135623730951;
    step = next;
  }
  return sum;
}

bool Path::operator==(const Path& other) const {
  if (size_ != other.size_ || first_ != other.first_) return false;
  // Steps are written one way, except a long step mirrored where its
  // coordinates wrap: equal steps are the rule, and settle it at once.
  if (steps_ == other.steps_) return true;
  for (auto a = begin(), b = other.begin(); a != end(); ++a, ++b)
    if (*a != *b) return false;
  return true;
}
