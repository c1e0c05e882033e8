#include "model/segment_overlap.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <new>
#include <thread>

namespace {

int64_t magnitude(int64_t v) { return v < 0 ? -v : v; }
int64_t sign(int64_t v) { return (v > 0) - (v < 0); }

// The most a check takes for its bands, whatever more the machine has:
// beyond it more bands cost little (a pass over the routes each).
constexpr int64_t kCheckBytes = int64_t(1200) << 20;
// Columns per block of a band's first counting sort (see BandSweep::fill).
constexpr int64_t kBlock = 16;
// The widest rows and columns numbers a band's slot holds.
constexpr int64_t kMaxRows = int64_t(1) << 29, kMaxColumns = int64_t(1) << 30;
// Bands smaller than this would need too many passes over the routes.
constexpr int64_t kMinBandRuns = int64_t(1) << 16;

// Thrown when the shared points to be named exceed their room.
struct TooManyShared {};

// Calls row(y, xa, xb, pos) for every run along a row (from xa to xb, in
// either order, xa at walk position pos) and column(x, ya, yb, pos) for
// every run along a column, in walk order (see the header), for the points
// [first, last). With `across`, x and y trade places (a grid wider than
// tall is swept across, so that its rows are the more).
template <class It, class Row, class Column>
void for_each_run_of(It first, It last, bool across, Row row, Column column) {
  if (first == last) return;
  auto x_of = [across](const Vertex& v) { return int64_t(across ? v.y : v.x); };
  auto y_of = [across](const Vertex& v) { return int64_t(across ? v.x : v.y); };
  int64_t ax = x_of(*first), ay = y_of(*first);
  row(ay, ax, ax, int64_t(0));
  int64_t pos = 0;
  for (++first; first != last; ++first) {
    const int64_t bx = x_of(*first), by = y_of(*first);
    const int64_t dx = bx - ax, dy = by - ay;
    const int64_t sx = sign(dx), sy = sign(dy);
    if (dy == 0 && dx != 0) {
      row(ay, ax + sx, bx, pos + 1);
    } else if (dx == 0 && dy != 0) {
      column(ax, ay + sy, by, pos + 1);
    } else {
      for (int64_t t = 1; t <= magnitude(dx); ++t) row(ay + t * sy, ax + t * sx, ax + t * sx, pos + t);
    }
    pos += std::max(magnitude(dx), magnitude(dy));
    ax = bx;
    ay = by;
  }
}

// The runs of route k, read in place when it is stored as a Path.
template <class Row, class Column>
void for_each_run(const OverlapRoutes& routes, size_t k, std::vector<Vertex>& buffer, bool across, Row row,
                  Column column) {
  const Path* path = routes.stored ? routes.stored(k) : nullptr;
  if (path != nullptr) return for_each_run_of(path->begin(), path->end(), across, row, column);
  const RoutePoints r = routes.points(k, buffer);
  for_each_run_of(r.data, r.data + r.size(), across, row, column);
}

// Runs fn(k, buffer) for every walkable route, the routes shared out among
// `threads` threads (one buffer each); fn(k, ...) for one k runs once.
template <class Fn>
void each_route_on_threads(const OverlapRoutes& routes, int threads, Fn fn) {
  const std::vector<bool>& walkable = *routes.walkable;
  std::atomic<size_t> next{0};
  const size_t kChunk = 256;
  auto work = [&](int t) {
    std::vector<Vertex> buffer;
    for (size_t begin; (begin = next.fetch_add(kChunk)) < walkable.size();)
      for (size_t k = begin; k < std::min(walkable.size(), begin + kChunk); ++k)
        if (walkable[k]) fn(t, k, buffer);
  };
  std::vector<std::thread> helpers;
  std::vector<std::exception_ptr> failed(static_cast<size_t>(threads));
  for (int t = 1; t < threads; ++t)
    helpers.emplace_back([&, t] {
      try {
        work(t);
      } catch (...) {
        failed[size_t(t)] = std::current_exception();
      }
    });
  try {
    work(0);
  } catch (...) {
    failed[0] = std::current_exception();
  }
  for (std::thread& h : helpers) h.join();
  for (std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
}

// How many runs each column files, and the bands of columns.
// The grid as swept: `across` when x and y trade places.
struct SweptGrid {
  int64_t grid_x, grid_y;
  bool across;
  explicit SweptGrid(const OverlapRoutes& r)
      : grid_x(std::min(r.grid_x, r.grid_y)), grid_y(std::max(r.grid_x, r.grid_y)), across(r.grid_y < r.grid_x) {}
};

struct BandPlan {
  std::vector<int64_t> rows;      // per column: row runs starting there
  std::vector<int64_t> columns;   // per column: column runs there
  std::vector<int64_t> entering;  // per column: row runs covering it that started left of it
  std::vector<std::pair<int64_t, int64_t>> bands;  // [first column, end)
  // Per route: its first and last column. A band pass reads only the
  // routes that reach it: a route escaping along a column stays in a few
  // bands, and half the routes do.
  std::vector<std::pair<int32_t, int32_t>> extent;

  BandPlan(const OverlapRoutes& routes, const SweptGrid& g, int threads, int64_t band_runs)
      : extent(routes.walkable->size(), {INT32_MAX, -1}) {
    const size_t gx = size_t(g.grid_x);
    using Table = std::vector<int64_t>;
    std::vector<Table> rows_of(size_t(threads), Table(gx + 1)), columns_of = rows_of, spans_of = rows_of;
    each_route_on_threads(routes, threads, [&](int t, size_t k, std::vector<Vertex>& buffer) {
      Table& rows_here = rows_of[size_t(t)];
      Table& columns_here = columns_of[size_t(t)];
      Table& spans = spans_of[size_t(t)];
      int64_t first = INT32_MAX, last = -1;
      for_each_run(
          routes, k, buffer, g.across,
          [&](int64_t, int64_t xa, int64_t xb, int64_t) {
            const int64_t lo = std::min(xa, xb), hi = std::max(xa, xb);
            ++rows_here[size_t(lo)];
            if (hi > lo) {
              ++spans[size_t(lo + 1)];
              --spans[size_t(hi + 1)];
            }
            first = std::min(first, lo);
            last = std::max(last, hi);
          },
          [&](int64_t x, int64_t, int64_t, int64_t) {
            ++columns_here[size_t(x)];
            first = std::min(first, x);
            last = std::max(last, x);
          });
      extent[k] = {int32_t(first), int32_t(last)};
    });
    rows = std::move(rows_of[0]);
    columns = std::move(columns_of[0]);
    entering = std::move(spans_of[0]);
    for (size_t t = 1; t < size_t(threads); ++t)
      for (size_t x = 0; x <= gx; ++x) {
        rows[x] += rows_of[t][x];
        columns[x] += columns_of[t][x];
        entering[x] += spans_of[t][x];
      }
    for (size_t x = 1; x <= gx; ++x) entering[x] += entering[x - 1];
    for (int64_t x0 = 0; x0 < int64_t(gx);) {
      int64_t x1 = x0 + 1, filed = entering[size_t(x0)] + filed_at(x0);
      while (x1 < int64_t(gx) && filed + filed_at(x1) <= band_runs) filed += filed_at(x1++);
      bands.emplace_back(x0, x1);
      x0 = x1;
    }
  }

  int64_t filed_at(int64_t x) const { return rows[size_t(x)] + columns[size_t(x)]; }
  bool reaches(size_t k, int64_t x0, int64_t x1) const { return extent[k].second >= x0 && extent[k].first < x1; }
};

// One thread's sweep of bands, its storage kept from band to band.
class BandSweep {
 public:
  BandSweep(const OverlapRoutes& routes, const SweptGrid& g, const BandPlan& plan, size_t shared_room)
      : routes_(routes), g_(g), plan_(plan), shared_room_(shared_room) {}

  void run(int64_t x0, int64_t x1) {
    fill(x0, x1);
    sweep(x0, x1);
  }
  std::vector<uint64_t>& shared() { return shared_; }

 private:
  // Files every run meeting the band under its first column there: row
  // runs as (row, last column), column runs as (first row, last row). A
  // counting sort in two steps: by blocks of kBlock columns, whose filling
  // ends stay in the cache, then within a block (sweep) by column and kind.
  void fill(int64_t x0, int64_t x1) {
    const size_t blocks = size_t(x1 - x0 + kBlock - 1) / kBlock;
    block_end_.assign(blocks, 0);
    size_t at = 0;
    for (size_t b = 0; b < blocks; ++b) {
      block_end_[b] = at;  // the first slot, until filled
      for (int64_t x = x0 + int64_t(b) * kBlock; x < std::min(x1, x0 + int64_t(b + 1) * kBlock); ++x)
        at += size_t(filed(x0, x, 0) + filed(x0, x, 1));
    }
    events_ = room(events_, events_room_, at);
    const std::vector<bool>& walkable = *routes_.walkable;
    for (size_t k = 0; k < walkable.size(); ++k) {
      if (!walkable[k] || !plan_.reaches(k, x0, x1)) continue;
      for_each_run(
          routes_, k, buffer_, g_.across,
          [&](int64_t y, int64_t xa, int64_t xb, int64_t) {
            const int64_t lo = std::min(xa, xb), hi = std::max(xa, xb);
            if (hi < x0 || lo >= x1) return;
            file(std::max(lo, x0) - x0, 0, y, hi);
          },
          [&](int64_t x, int64_t ya, int64_t yb, int64_t) {
            if (x < x0 || x >= x1) return;
            file(x - x0, 1, std::min(ya, yb), std::max(ya, yb));
          });
    }
  }

  // The runs of one kind (0: row runs, 1: column runs) filed under column x
  // of the band starting at x0.
  int64_t filed(int64_t x0, int64_t x, int kind) const {
    if (kind == 1) return plan_.columns[size_t(x)];
    return plan_.rows[size_t(x)] + (x == x0 ? plan_.entering[size_t(x)] : 0);
  }

  void file(int64_t column, int kind, int64_t a, int64_t b) {
    const uint64_t tag = uint64_t(column % kBlock) << 1 | uint64_t(kind);
    events_[block_end_[size_t(column / kBlock)]++] = tag << 59 | uint64_t(a) << 30 | uint64_t(b);
  }
  static int tag_of(uint64_t e) { return int(e >> 59); }
  static int64_t a_of(uint64_t e) { return int64_t(e >> 30 & ((uint64_t(1) << 29) - 1)); }
  static int64_t b_of(uint64_t e) { return int64_t(e & ((uint64_t(1) << 30) - 1)); }

  // An array of at least n slots, `had` of them already at `p`. Every slot
  // is written before it is read: no zeroing. The filling ends touch
  // thousands of places across the band at once: on transparent huge
  // pages (where the kernel grants them) they miss the TLB far less, and
  // first touches fault 512 times less often.
  static std::unique_ptr<uint64_t[]> room(std::unique_ptr<uint64_t[]>& p, size_t& had, size_t n) {
    if (n > had) {
      p.reset();
      p.reset(new uint64_t[n]);
      had = n;
      const uintptr_t huge = uintptr_t(1) << 21;
      const uintptr_t start = (reinterpret_cast<uintptr_t>(p.get()) + huge - 1) & ~(huge - 1);
      const uintptr_t end = reinterpret_cast<uintptr_t>(p.get() + n) & ~(huge - 1);
      if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
    return std::move(p);
  }

  void sweep(int64_t x0, int64_t x1) {
    const size_t rows = size_t(g_.grid_y);
    end_.assign(rows, -1);
    bits_.assign((rows + 63) / 64, 0);
    column_.assign((rows + 63) / 64, 0);
    size_t begin = 0;
    for (size_t b = 0; b < block_end_.size(); ++b) {
      const int64_t first_x = x0 + int64_t(b) * kBlock, width = std::min<int64_t>(kBlock, x1 - first_x);
      // Slots of (column, kind) within the block, in sweep order.
      size_t ends[2 * kBlock + 1];
      ends[0] = 0;
      for (int64_t i = 0; i < 2 * width; ++i) ends[i + 1] = ends[i] + size_t(filed(x0, first_x + i / 2, int(i % 2)));
      local_ = room(local_, local_room_, ends[2 * width]);
      size_t next[2 * kBlock];
      std::copy(ends, ends + 2 * width, next);
      for (size_t e = begin; e < block_end_[b]; ++e) local_[next[tag_of(events_[e])]++] = events_[e];
      begin = block_end_[b];
      for (int64_t i = 0; i < width; ++i) sweep_column(first_x + i, ends[2 * i], ends[2 * i + 1], ends[2 * i + 2]);
    }
  }

  // Column x: its row runs in local_[rows, columns), its column runs in
  // local_[columns, end).
  void sweep_column(int64_t x, size_t rows, size_t columns, size_t end) {
    for (size_t e = rows; e < columns; ++e) start_row(x, a_of(local_[e]), b_of(local_[e]));
    for (size_t e = columns; e < end; ++e) {
      claim_column(x, a_of(local_[e]), b_of(local_[e]));
      cross_rows(x, a_of(local_[e]), b_of(local_[e]));
    }
    for (size_t e = columns; e < end; ++e) clear_words(column_, a_of(local_[e]), b_of(local_[e]));
  }

  // The words of `bits` holding rows y0..y1, each with the mask of those
  // rows in it: f(word, mask).
  template <class F>
  static void each_word(std::vector<uint64_t>& bits, int64_t y0, int64_t y1, F f) {
    for (int64_t w = y0 / 64; w <= y1 / 64; ++w) {
      uint64_t mask = ~uint64_t(0);
      if (w == y0 / 64) mask &= ~uint64_t(0) << (y0 % 64);
      if (w == y1 / 64 && y1 % 64 != 63) mask &= (uint64_t(1) << (y1 % 64 + 1)) - 1;
      f(w, bits[size_t(w)], mask);
    }
  }

  static void clear_words(std::vector<uint64_t>& bits, int64_t y0, int64_t y1) {
    for (int64_t w = y0 / 64; w <= y1 / 64; ++w) bits[size_t(w)] = 0;
  }

  // Column runs of one column overlap where their rows' bits are set.
  void claim_column(int64_t x, int64_t y0, int64_t y1) {
    each_word(column_, y0, y1, [&](int64_t w, uint64_t& word, uint64_t mask) {
      for (uint64_t taken = word & mask; taken != 0; taken &= taken - 1) add(x, w * 64 + __builtin_ctzll(taken));
      word |= mask;
    });
  }

  void start_row(int64_t x, int64_t y, int64_t last) {
    int32_t& end = end_[size_t(y)];
    uint64_t& word = bits_[size_t(y) / 64];
    const uint64_t bit = uint64_t(1) << (y % 64);
    if ((word & bit) != 0 && end >= x)
      for (int64_t shared = x; shared <= std::min(last, int64_t(end)); ++shared) add(shared, y);
    end = int32_t(std::max(int64_t(end), last));
    word |= bit;
  }

  // The rows among y0..y1 whose runs cover column x.
  void cross_rows(int64_t x, int64_t y0, int64_t y1) {
    each_word(bits_, y0, y1, [&](int64_t w, uint64_t& word, uint64_t mask) {
      for (uint64_t set = word & mask; set != 0; set &= set - 1) {
        const int b = __builtin_ctzll(set);
        if (end_[size_t(w * 64 + b)] >= x)
          add(x, w * 64 + b);
        else
          word &= ~(uint64_t(1) << b);  // passed: dropped
      }
    });
  }

  void add(int64_t x, int64_t y) {
    if (shared_.size() >= shared_room_) throw TooManyShared();
    shared_.push_back(uint64_t(x * g_.grid_y + y));
  }

  const OverlapRoutes& routes_;
  const SweptGrid& g_;
  const BandPlan& plan_;
  const size_t shared_room_;
  std::vector<Vertex> buffer_;
  std::unique_ptr<uint64_t[]> events_, local_;
  size_t events_room_ = 0, local_room_ = 0;
  std::vector<size_t> block_end_;
  std::vector<int32_t> end_;    // per row: the last column of its runs so far
  std::vector<uint64_t> bits_;  // per row: a run may cover the current column
  std::vector<uint64_t> column_;  // per row: a column run of the current column covers it
  std::vector<uint64_t> shared_;
};

// Every visit of a shared point: the point, the route, its walk position.
struct Visit {
  uint64_t point;
  uint64_t route;
  int64_t pos;
  bool operator<(const Visit& o) const {
    if (point != o.point) return point < o.point;
    return route != o.route ? route < o.route : pos < o.pos;
  }
};

// Calls f(v - base) for every value v of the sorted `points` from base + a
// to base + b (a and b in either order).
template <class F>
void each_in(const std::vector<uint64_t>& points, uint64_t base, int64_t a, int64_t b, F f) {
  auto it = std::lower_bound(points.begin(), points.end(), base + uint64_t(std::min(a, b)));
  for (; it != points.end() && *it <= base + uint64_t(std::max(a, b)); ++it) f(int64_t(*it - base));
}

// The visits of the (sorted, distinct) shared points, found run by run.
std::vector<Visit> visits_of(const OverlapRoutes& routes, const SweptGrid& g, const std::vector<uint64_t>& shared,
                             size_t room) {
  const int64_t gx = g.grid_x, gy = g.grid_y;
  std::vector<uint64_t> by_row;  // the same points numbered row by row
  std::vector<bool> row_hit(static_cast<size_t>(gy)), column_hit(static_cast<size_t>(gx));
  for (uint64_t p : shared) {
    const int64_t x = int64_t(p) / gy, y = int64_t(p) % gy;
    by_row.push_back(uint64_t(y * gx + x));
    row_hit[size_t(y)] = true;
    column_hit[size_t(x)] = true;
  }
  std::sort(by_row.begin(), by_row.end());
  std::vector<Visit> visits;
  auto visit = [&](int64_t x, int64_t y, uint64_t route, int64_t pos) {
    if (visits.size() >= room) throw TooManyShared();
    visits.push_back({uint64_t(x * gy + y), route, pos});
  };
  std::vector<Vertex> buffer;
  const std::vector<bool>& walkable = *routes.walkable;
  for (size_t k = 0; k < walkable.size(); ++k) {
    if (!walkable[k]) continue;
    for_each_run(
        routes, k, buffer, g.across,
        [&](int64_t y, int64_t xa, int64_t xb, int64_t pos) {
          if (row_hit[size_t(y)])
            each_in(by_row, uint64_t(y * gx), xa, xb, [&](int64_t x) { visit(x, y, k, pos + magnitude(x - xa)); });
        },
        [&](int64_t x, int64_t ya, int64_t yb, int64_t pos) {
          if (column_hit[size_t(x)])
            each_in(shared, uint64_t(x * gy), ya, yb, [&](int64_t y) { visit(x, y, k, pos + magnitude(y - ya)); });
        });
  }
  std::sort(visits.begin(), visits.end());
  return visits;
}

// Per route, its first visit of a point visited before (by an earlier
// route or earlier by itself), with the point's first route.
std::vector<SharedPoint> first_shared(const std::vector<Visit>& visits, const SweptGrid& g) {
  struct Later {
    uint64_t route;
    int64_t pos;
    uint64_t point, owner;
  };
  std::vector<Later> later;
  size_t first = 0;
  for (size_t i = 1; i < visits.size(); ++i) {
    if (visits[i].point != visits[i - 1].point) {
      first = i;
      continue;
    }
    later.push_back({visits[i].route, visits[i].pos, visits[i].point, visits[first].route});
  }
  std::sort(later.begin(), later.end(),
            [](const Later& a, const Later& b) { return a.route != b.route ? a.route < b.route : a.pos < b.pos; });
  std::vector<SharedPoint> found;
  for (size_t i = 0; i < later.size(); ++i) {
    if (i > 0 && later[i].route == later[i - 1].route) continue;
    int64_t x = int64_t(later[i].point) / g.grid_y, y = int64_t(later[i].point) % g.grid_y;
    if (g.across) std::swap(x, y);
    found.push_back({size_t(later[i].route), x, y, size_t(later[i].owner)});
  }
  return found;
}

std::string too_little_memory(const OverlapRoutes& routes) {
  return "the routes on the grid of " + std::to_string(routes.grid_x) + "x" + std::to_string(routes.grid_y) +
         " points cannot be compared for shared grid points in the memory available";
}

}  // namespace

std::string find_shared_points(const OverlapRoutes& routes, int64_t memory_budget, int threads,
                               std::vector<SharedPoint>& found) {
  found.clear();
  const SweptGrid g(routes);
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
    const int workers = int(std::min<size_t>(size_t(threads), plan.bands.size()));
    std::vector<BandSweep> sweeps;
    for (int t = 0; t < workers; ++t) sweeps.emplace_back(routes, g, plan, shared_room);
    std::atomic<size_t> next{0};
    std::vector<std::exception_ptr> failed(static_cast<size_t>(workers));
    auto work = [&](int t) {
      try {
        for (size_t b; (b = next.fetch_add(1)) < plan.bands.size();)
          sweeps[size_t(t)].run(plan.bands[b].first, plan.bands[b].second);
      } catch (...) {
        failed[size_t(t)] = std::current_exception();
        next = plan.bands.size();
      }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < workers; ++t) helpers.emplace_back(work, t);
    work(0);
    for (std::thread& h : helpers) h.join();
    for (std::exception_ptr& e : failed)
      if (e) std::rethrow_exception(e);
    std::vector<uint64_t> shared = std::move(sweeps[0].shared());
    for (size_t t = 1; t < sweeps.size(); ++t)
      shared.insert(shared.end(), sweeps[t].shared().begin(), sweeps[t].shared().end());
    sweeps.clear();
    if (shared.empty()) return std::string();
    std::sort(shared.begin(), shared.end());
    shared.erase(std::unique(shared.begin(), shared.end()), shared.end());
    const size_t visit_room = size_t(budget / 8 / int64_t(sizeof(Visit)));
    found = first_shared(visits_of(routes, g, shared, visit_room), g);
  } catch (const TooManyShared&) {
    return "the routes share more grid points than can be named in the memory available";
  } catch (const std::bad_alloc&) {
    found.clear();
    return too_little_memory(routes);
  }
  return std::string();
}
