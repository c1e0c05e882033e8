#include "model/geometry/segment_overlap.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "model/geometry/band_sweep.h"
#include "model/check/shared_point_names.h"
#include "model/threads/thread_team.h"

namespace {

// The most a check takes for its bands, whatever more the machine has:
// beyond it more bands cost little (a pass over the routes each).
constexpr int64_t kCheckBytes = int64_t(1200) << 20;
// Bands smaller than this would need too many passes over the routes.
constexpr int64_t kMinBandRuns = int64_t(1) << 16;

std::string too_little_memory(const OverlapRoutes& routes) {
  return "the routes on the grid of " + std::to_string(routes.grid_x) + "x" + std::to_string(routes.grid_y) +
         " points cannot be compared for shared grid points in the memory available";
}

// The shared points of every band, sorted and distinct.
std::vector<uint64_t> sweep_bands(const OverlapRoutes& routes, const SweptGrid& g, const BandPlan& plan,
                                  int threads, size_t shared_room) {
  const int workers = int(std::min<size_t>(size_t(threads), plan.bands.size()));
  std::vector<BandSweep> sweeps;
  for (int t = 0; t < workers; ++t) sweeps.emplace_back(routes, g, plan, shared_room);
  std::atomic<size_t> next{0}, done{0};
  const char* kCounted = "bands of columns compared";
  if (routes.progress) routes.progress(kCounted, 0, int64_t(plan.bands.size()));
  ThreadTeam team;
  team.run(workers, [&](int t) {
    for (size_t b; !team.failed() && (b = next.fetch_add(1)) < plan.bands.size();) {
      sweeps[size_t(t)].run(plan.bands[b].first, plan.bands[b].second);
      const size_t swept = done.fetch_add(1) + 1;
      if (t == 0 && routes.progress) routes.progress(kCounted, int64_t(swept), int64_t(plan.bands.size()));
    }
  });
  std::vector<uint64_t> shared = std::move(sweeps[0].shared());
  for (size_t t = 1; t < sweeps.size(); ++t)
    shared.insert(shared.end(), sweeps[t].shared().begin(), sweeps[t].shared().end());
  std::sort(shared.begin(), shared.end());
  shared.erase(std::unique(shared.begin(), shared.end()), shared.end());
  return shared;
}

}  // namespace

std::string find_shared_points(const OverlapRoutes& routes, int64_t memory_budget, int threads,
                               std::vector<SharedPoint>& found) {
  found.clear();
  const SweptGrid g(routes.grid_x, routes.grid_y);
  const int64_t gx = g.grid_x, gy = g.grid_y;
  if (gx < 1 || gy < 1) return std::string();
  if (gy >= kMaxRows || gx >= kMaxColumns) return too_little_memory(routes);
  // Fixed costs: the plan's three tables (one per thread while counting),
  // and per thread a row table, its bitset and a column's slot pair.
  const int64_t budget = std::min(memory_budget, kCheckBytes);
  auto band_runs_with = [&](int t) {
    const int64_t fixed = 24 * (gx + 1) * (t + 1) + t * (4 * gy + gy / 4 + 16 * gx);
    // An eighth is kept for the shared points and their visits.
    return (budget - budget / 8 - fixed) / t / 8;
  };
  threads = std::max(1, threads);
  while (threads > 1 && band_runs_with(threads) < kMinBandRuns) --threads;
  const int64_t band_runs = routes.band_runs > 0 ? routes.band_runs : band_runs_with(threads);
  if (band_runs_with(threads) < kMinBandRuns) return too_little_memory(routes);
  const size_t shared_room = size_t(budget / 8 / 8 / threads);
  try {
    const BandPlan plan(routes, g, threads, band_runs);
    const std::vector<uint64_t> shared = sweep_bands(routes, g, plan, threads, shared_room);
    if (shared.empty()) return std::string();
    found = name_shared_points(routes, g, shared, size_t(budget / 8 / 24));
  } catch (const TooManyShared&) {
    found.clear();
    return "the routes share more grid points than can be named in the memory available";
  } catch (const std::bad_alloc&) {
    found.clear();
    return too_little_memory(routes);
  }
  return std::string();
}
