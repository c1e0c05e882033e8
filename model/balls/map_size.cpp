/*
 * Decides whether a map's dimensions can be held, first by the range of its integers and then by
 * its estimated memory. The range test must come first, because it keeps the product nx * ny
 * within an int. It divides by ny, so ny must be at least 1.
 */
#include "model/balls/map_size.h"

#include <climits>

#include "model/balls/ball_file.h"
#include "model/util/human_bytes.h"
#include "model/geometry/path.h"

// Saturates at INT64_MAX instead of overflowing, so a huge count still compares as over budget.
int64_t ball_map_bytes(int64_t positions, bool with_names) {
  const int64_t each = 1 + int64_t(sizeof(Path)) + (with_names ? int64_t(sizeof(std::string)) : 0);
  return positions > INT64_MAX / each ? INT64_MAX : positions * each;
}

std::string map_size_problem(int64_t nx, int64_t ny, bool with_names, int64_t memory_budget) {
  auto size = [nx, ny] { return std::to_string(nx) + "x" + std::to_string(ny); };
  // Grid coordinates k * (n + 1) stay below INT_MAX at interval 1.
  if (nx > INT_MAX - 2 || ny > INT_MAX - 2 || nx > INT_MAX / ny)
    return "a map of " + size() + " positions is too large: its node ids would pass " + std::to_string(INT_MAX);
  const int64_t bytes = ball_map_bytes(nx * ny, with_names);
  if (bytes > memory_budget)
    return "a map of " + size() + " positions is too large for memory: it needs " + human_bytes(double(bytes)) +
           ", more than the " + human_bytes(double(memory_budget)) + " this run may take";
  return std::string();
}
