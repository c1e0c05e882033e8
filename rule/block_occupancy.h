// The fast occupancy: a bitmap in 8 x 8-point blocks (one 64-bit word each,
// bit (y mod 8) * 8 + (x mod 8)), grouped in 64 x 64-point tiles of 512
// bytes. A straight line of points meets a new word only every 8 points in
// either direction, and a run of a walk stays inside one or two tiles, so
// runs along x and along y are both scanned and claimed a word at a time.
//
// The tiles live in one anonymous mapping that asks for huge pages: walks
// cross the frame in long strides, and 4 KiB pages would cost a TLB miss at
// almost every tile they enter.
//
// Walks advance run by run: one scan finds where the current straight run
// ends (a node, a point where the walk turns, or a blocked point), applying
// the same order of precedence as the point-by-point walk at every point.
// The walk never revisits a point and its turns look only ahead, so its own
// claims never change its course: the runs are claimed as they are found.
//
// Invariants: bits outside [0, width) x [0, height) are always clear and
// such points count as occupied; every tile holding a set bit is listed in
// dirty_list_, so a reset clears only those tiles.
// Cost: a run of length L costs O(L / 8 + L / k) word operations; a reset
// O(touched tiles); storage one bit per frame point.
#pragma once

#include <cstdint>
#include <vector>

#include "rule/occupancy.h"

class BlockOccupancy final : public Occupancy {
 public:
  BlockOccupancy() = default;
  ~BlockOccupancy() override;
  BlockOccupancy(const BlockOccupancy&) = delete;
  BlockOccupancy& operator=(const BlockOccupancy&) = delete;

  void reset(int rows, int words) override;
  void release() override;
  bool is_free(int x, int y) const override;
  void claim(int x, int y) override;
  void claim_segment(Vertex a, Vertex b) override;
  void claim_path(const std::vector<Vertex>& corners) override;
  bool free_after(Vertex a, Vertex b) const override;
  bool walk(const WalkPlan& plan, const NodeProbe& nodes, std::vector<Vertex>* corners,
            Vertex& end) override;
  int64_t frame_bytes(int64_t rows, int64_t words) const override;

  // Distance t in [0, limit] of the first point p + t * d (d a unit step
  // along x or y) that is occupied (want_occupied) or free (!want_occupied);
  // limit + 1 when there is none within limit.
  int64_t scan(Vertex p, Vertex d, bool want_occupied, int64_t limit) const;
  // Claims the `count` points p, p + d, ..., p + (count - 1) * d.
  void claim_line(Vertex p, Vertex d, int64_t count);

 private:
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  size_t tile_of(int x, int y) const { return size_t(x >> 6) * size_t(tiles_y_) + size_t(y >> 6); }
  // Within a tile the 8 blocks of one x-block column share a cache line.
  size_t word_index(int x, int y) const {
    return (tile_of(x, y) << 6) | size_t(((x >> 3) & 7) << 3) | size_t((y >> 3) & 7);
  }
  void touch(size_t tile) {
    if (!dirty_[tile]) {
      dirty_[tile] = 1;
      dirty_list_.push_back(uint32_t(tile));
    }
  }
  void unmap();
  // Claim the points lo..hi (clipped to the frame) of one row or column.
  void claim_row(int y, int lo, int hi);
  void claim_column(int x, int lo, int hi);
  // The same for lo..hi inside the frame, lo <= hi, without counting a change.
  void set_row(int y, int lo, int hi);
  void set_column(int x, int lo, int hi);
  template <int Axis, int Sign>
  void claim_run(Vertex p, int64_t len);
  template <int Axis, int Sign, bool WantOccupied>
  int64_t scan_t(int x, int y, int64_t limit) const;
  template <int Axis, int LatSign>
  void scan_inward(int x, int y, int64_t skip, int64_t& side, int64_t& blocked) const;
  template <int InX, int InY, int LatX, int LatY>
  bool walk_fixed(const WalkPlan& s, const NodeProbe& nodes, std::vector<Vertex>* corners,
                  Vertex& end);
  bool walk_any(const WalkPlan& s, const NodeProbe& nodes, std::vector<Vertex>* corners,
                Vertex& end);
  int64_t scan_x(int x, int y, int sign, bool want_occupied, int64_t limit) const;
  int64_t scan_y(int x, int y, int sign, bool want_occupied, int64_t limit) const;
  int64_t node_along(Vertex p, Vertex d, int64_t limit, const NodeProbe& nodes) const;
  // Whether a run whose coordinate across it is `across` lies on a node line
  // (a positive multiple of k; Lemire's test, no division).
  bool on_node_line(int across) const {
    return across > 0 && uint64_t(uint32_t(across)) * k_magic_ <= k_magic_ - 1;
  }
  // Steps of the straight run from p; at_node tells whether it ends on an
  // unrouted node.
  int64_t lateral_run(Vertex p, const WalkPlan& s, const NodeProbe& nodes, bool& at_node) const;
  int64_t inward_run(Vertex p, const WalkPlan& s, const NodeProbe& nodes, bool& at_node) const;

  uint64_t* words_ = nullptr;  // mapped: fresh pages come zeroed by the OS
  size_t capacity_tiles_ = 0;
  size_t mapped_bytes_ = 0;
  int width_ = 0, height_ = 0, tiles_y_ = 0;
  int k_ = 0;               // interval of the node lines
  uint64_t k_magic_ = 0;    // 2^64 / k rounded up, for divisibility tests
  std::vector<uint8_t> dirty_;
  std::vector<uint32_t> dirty_list_;
};
