// The reference occupancy: one bit per grid point, bit (y mod 32) of word
// y / 32 of row x, and an edge walk that visits every point it passes.
//
// Cost: a walk is O(points walked), a reset O(rows * words). It is the
// yardstick that the block engine is checked against, not the fast path.
#pragma once

#include <cstdint>
#include <vector>

#include "rule/occupancy.h"

class BitmapOccupancy : public Occupancy {
 public:
  void reset(int rows, int words) override;
  void release() override;
  bool is_free(int x, int y) const override;
  void claim(int x, int y) override;
  void claim_segment(Vertex a, Vertex b) override;
  bool walk(const WalkPlan& plan, const NodeProbe& nodes, std::vector<Vertex>* corners,
            Vertex& end) override;
  int64_t frame_bytes(int64_t rows, int64_t words) const override;

  const std::vector<std::vector<uint32_t>>& bits() const { return occupied_; }

 private:
  bool inside(int x, int y) const {
    return x >= 0 && y >= 0 && size_t(x) < occupied_.size() && size_t(y) < height_;
  }

  std::vector<std::vector<uint32_t>> occupied_;
  size_t height_ = 0;
};
