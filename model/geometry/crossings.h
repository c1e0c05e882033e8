// Diagonal steps that cross without sharing a grid point: a step from
// (x,y) to (x+1,y+1) and one from (x+1,y) to (x,y+1) in the same unit
// square. On a board such routes are two wires shorted together, so a
// solution with them is not sound even though no point lies on two routes.
//
// Only diagonal segments are handed in, so a solution without any (every
// solver's) costs nothing here. Cost: O(D log D) time and 16 bytes per
// diagonal unit step for D such steps (sorted in place), plus 32 bytes per
// crossing found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/geometry/path.h"

// Routes `first` <= `second` (counted from 0) cross in the unit square
// between (x, y) and (x + 1, y + 1).
struct Crossing {
  size_t first, second;
  int64_t x, y;
};

class CrossingFinder {
 public:
  // grid_y: the grid's height, used to number its unit squares.
  explicit CrossingFinder(int64_t grid_y) : grid_y_(grid_y) {}

  // Adds the unit steps of route `route`'s segment from a to b, which runs
  // at 45 degrees with both ends inside the grid.
  void add_diagonal(size_t route, Vertex a, Vertex b);
  // The unit steps a segment from a to b adds (0 unless it is diagonal).
  static int64_t diagonal_steps(Vertex a, Vertex b);
  bool empty() const { return steps_.empty(); }
  // Every crossing once, ordered by route pair, then by square. Sorts the
  // steps in place, so that no copy of them is made.
  std::vector<Crossing> crossings();

 private:
  struct Step {
    uint64_t key;  // unit square id * 2 + (1 for a rising step)
    uint64_t route;
  };
  int64_t grid_y_;
  std::vector<Step> steps_;
};

// "routes A and B cross between (x,y) and (x+1,y+1)", routes counted from 1.
std::string crossing_text(const Crossing& c);
