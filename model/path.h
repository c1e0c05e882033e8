// Grid points and routes through the routing grid.
#pragma once

#include <cstdint>
#include <iosfwd>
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

// One node's escape route, stored as its start, its corner points and its
// end. Segments are horizontal, vertical or at 45 degrees. A path of fewer
// than two points means the node has no route.
class Path {
 public:
  using const_iterator = std::vector<Vertex>::const_iterator;

  // Adds v; when v lies on the line through the last two points it replaces
  // the last point instead, so collinear runs keep only their ends.
  bool append(Vertex v);
  // Adds a point at signed distance d from the last point, along y when the
  // last two points share x, else along x. No merging. False on < 2 points.
  bool append(int d);
  // Drops the last point; false when the path is empty.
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

  size_t size() const { return points_.size(); }
  bool empty() const { return points_.empty(); }
  const Vertex& operator[](size_t i) const { return points_[i]; }
  const Vertex& front() const { return points_.front(); }
  const Vertex& back() const { return points_.back(); }
  const_iterator begin() const { return points_.begin(); }
  const_iterator end() const { return points_.end(); }
  void clear() { points_.clear(); }
  void reserve(size_t n) { points_.reserve(n); }
  // Direct access for producers that transform points in place (mirroring a
  // route into another frame keeps its shape, so no merging is needed).
  std::vector<Vertex>& points() { return points_; }
  const std::vector<Vertex>& points() const { return points_; }

 private:
  std::vector<Vertex> points_;
};
