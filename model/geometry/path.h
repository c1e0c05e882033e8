// Grid points and routes through the routing grid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <iterator>
#include <vector>

// A point of the routing grid. x runs along node_x / grid_x, y along
// node_y / grid_y; coordinates start at 0.
struct Vertex {
  int32_t x = 0;
  int32_t y = 0;
  Vertex() = default;
  Vertex(int32_t x_, int32_t y_) : x(x_), y(y_) {}
};

Vertex operator+(const Vertex& a, const Vertex& b);
Vertex operator-(const Vertex& a, const Vertex& b);
bool operator!=(const Vertex& a, const Vertex& b);

// One node's escape route: its start, its corner points and its end.
// Segments are horizontal, vertical or at 45 degrees. A path of fewer than
// two points means the node has no route.
//
// The points are stored as the steps between them, one 16-bit word a step
// of up to 8191 units along one of the eight directions, and a marker word
// and four more for any other step (longer, at another slope, or none).
// The routes of the largest arrays are staircases of hundreds of millions of
// such steps, most of them short, and they are most of what a run holds: a
// step takes 2 bytes where a point took 8. Reading is therefore sequential,
// through the iterators or copy_to(); only the first, the last and the one
// before the last point are at hand at once.
class Path {
 public:
  // Reads the points in order, one step decoded per increment.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Vertex;
    using difference_type = std::ptrdiff_t;
    using pointer = const Vertex*;
    using reference = const Vertex&;

    const_iterator() = default;
    const_iterator(const uint16_t* next, Vertex at, size_t left) : next_(next), at_(at), left_(left) {}
    const Vertex& operator*() const { return at_; }
    const Vertex* operator->() const { return &at_; }
    const_iterator& operator++() {
      if (--left_ > 0) next_ = decode(next_, at_);
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator t = *this;
      ++*this;
      return t;
    }
    bool operator==(const const_iterator& o) const { return left_ == o.left_; }
    bool operator!=(const const_iterator& o) const { return left_ != o.left_; }

   private:
    const uint16_t* next_ = nullptr;  // the next step
    Vertex at_;
    size_t left_ = 0;  // points from this one to the end
  };

  Path() = default;
  // The path through exactly these points, none merged.
  explicit Path(const std::vector<Vertex>& points) { assign(points.begin(), points.end()); }

  // Adds v; when v lies on the line through the last two points it replaces
  // the last point instead, so collinear runs keep only their ends.
  bool append(Vertex v);
  // Adds a point at signed distance d from the last point, along y when the
  // last two points share x, else along x. No merging. False on < 2 points.
  bool append(int d);
  // Adds v as it is, with no merging.
  void push_back(Vertex v);
  // Drops the last point; false when the path is empty. O(size).
  bool remove();
  // Unit steps summed over segments, a diagonal step counting sqrt(2).
  double length() const;

  // Writes the input, line and output records of the route file (the output
  // record without its newline). Needs at least two points.
  std::ostream& print(std::ostream& out) const;
  // Replaces the path by the next whitespace-delimited token of `in`, a list
  // of vertex groups "(x,y)" joined by one separator character. When no
  // token is left the path stays empty and `in` is failed. Returns false
  // (path emptied, stream state kept) when the token is not such a list.
  bool read(std::istream& in);

  // Replaces the points by [first, last), a range of Vertex, none merged.
  // The storage is exactly the size of the range's steps.
  template <class It>
  void assign(It first, It last);
  // Replaces every point by its mirror image across x = across_x (when
  // flip_x) and y = across_y (when flip_y), in place and none merged: for
  // producers that move a route into another frame, which keeps its shape.
  void mirror(bool flip_x, int32_t across_x, bool flip_y, int32_t across_y);
  // Replaces `out` by the points, for readers that want them in an array.
  void copy_to(std::vector<Vertex>& out) const;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Vertex& front() const { return first_; }
  const Vertex& back() const { return last_; }
  // The point before the last one; needs two points.
  Vertex before_back() const;
  const_iterator begin() const { return const_iterator(steps_.data(), first_, size_); }
  const_iterator end() const { return const_iterator(nullptr, Vertex(), 0); }
  // The iterator at point k (at most size()), found by reading the steps
  // before it: O(k).
  const_iterator at(size_t k) const;
  void clear();
  // Room for n points of single-word steps.
  void reserve(size_t n) { steps_.reserve(n > 0 ? n - 1 : 0); }
  // Where the steps are stored: a route rebuilt into new storage gets a
  // new address. Null for a path of one point or none.
  const void* storage() const { return steps_.empty() ? nullptr : steps_.data(); }
  // Heap bytes the steps hold.
  size_t capacity_bytes() const { return steps_.capacity() * sizeof(uint16_t); }

  // Same points in the same order.
  bool operator==(const Path& other) const;
  bool operator!=(const Path& other) const { return !(*this == other); }

  // Bytes a step of up to 8191 units along one of the eight directions
  // takes: what most corner points of a route cost.
  static constexpr int64_t kShortStepBytes = 2;

  // Decodes the step at `at` into `v`; returns the step after it.
  static const uint16_t* decode(const uint16_t* at, Vertex& v);

 private:
  // Appends the step from `from` to `to`.
  void encode(Vertex from, Vertex to);

  std::vector<uint16_t> steps_;  // from each point to the next
  Vertex first_, last_;
  size_t size_ = 0;
  size_t last_step_ = 0;  // where the step to the last point begins
};

template <class It>
void Path::assign(It first, It last) {
  clear();
  // Room for single-word steps, which nearly every route has only; a long
  // step grows the storage, which is then cut back to what it holds.
  const size_t points = size_t(std::distance(first, last));
  steps_.reserve(points > 0 ? points - 1 : 0);
  for (; first != last; ++first) push_back(*first);
  if (steps_.size() != steps_.capacity()) steps_.shrink_to_fit();
}

inline const uint16_t* Path::decode(const uint16_t* at, Vertex& v) {
  // Coordinates move modulo 2^32, as the steps were taken, so that any two
  // 32-bit points have a step between them.
  const uint32_t length = *at & 0x1fffu;
  if (length != 0) {
    static constexpr int32_t kDx[8] = {1, -1, 0, 0, 1, -1, 1, -1};
    static constexpr int32_t kDy[8] = {0, 0, 1, -1, 1, 1, -1, -1};
    const unsigned d = *at >> 13;
    v.x = int32_t(uint32_t(v.x) + uint32_t(kDx[d]) * length);
    v.y = int32_t(uint32_t(v.y) + uint32_t(kDy[d]) * length);
    return at + 1;
  }
  v.x = int32_t(uint32_t(v.x) + (uint32_t(at[1]) | uint32_t(at[2]) << 16));
  v.y = int32_t(uint32_t(v.y) + (uint32_t(at[3]) | uint32_t(at[4]) << 16));
  return at + 5;
}
