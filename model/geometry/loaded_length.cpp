/*
 * Threads claim chunks of paths and write each length to its own slot, so no lock is needed.
 */
#include "model/geometry/loaded_length.h"

#include <algorithm>
#include <atomic>

#include "model/threads/thread_team.h"

double loaded_length(const std::vector<Path>& paths, int threads) {
  std::vector<double> lengths(paths.size());
  const size_t kChunk = 1024;
  std::atomic<size_t> next{0};
  ThreadTeam team;
  team.run(std::max(1, threads), [&](int) {
    for (size_t begin; !team.failed() && (begin = next.fetch_add(kChunk)) < paths.size();)
      for (size_t k = begin; k < std::min(paths.size(), begin + kChunk); ++k) lengths[k] = paths[k].length();
  });
  // Floating-point sums depend on order, so adding waits until the threads are done.
  double sum = 0.0;
  for (double length : lengths) sum += length;
  return sum;
}
