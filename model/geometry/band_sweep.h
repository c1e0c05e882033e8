// The sweep that finds the grid points covered twice (segment_overlap.h),
// band of columns by band.
//
// A counting pass over the routes (BandPlan) counts the runs each column
// files, notes each route's first and last column, and cuts the columns
// into bands of at most a given number of runs. Each band (BandSweep::run)
// is a pass over the routes reaching it that files every run under its
// first column in the band (a counting sort: no comparison sort), then a
// sweep of its columns: at column x the rows whose run covers x are kept
// in a bitset (with each row's farthest end, bits dropped lazily once
// passed); a run starting in a covered row overlaps it, a column run
// overlaps the set rows in its range, and column runs of one column
// overlap where their rows' bits are set.
//
// Invariants: every run is filed in exactly the band of its first column
// there (a row run entering from the left in the band's first column);
// after a band, the points found are every point two runs of the band
// cover. Cost: see segment_overlap.h.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "model/geometry/route_runs.h"
#include "model/geometry/segment_overlap.h"
#include "model/threads/thread_team.h"

// Thrown when the shared points to be named exceed their room.
struct TooManyShared {};

// The widest rows and columns numbers a band's slot holds.
constexpr int64_t kMaxRows = int64_t(1) << 29, kMaxColumns = int64_t(1) << 30;

// Runs fn(t, k, buffer) for every walkable route, the routes shared out
// among `threads` threads (thread t with a buffer of its own); fn(..., k,
// ...) for one k runs once. Tells routes.progress of the routes done as
// `counted`.
template <class Fn>
void each_route_on_threads(const OverlapRoutes& routes, int threads, const char* counted, Fn fn) {
  const std::vector<bool>& walkable = *routes.walkable;
  const int64_t count = int64_t(walkable.size());
  std::atomic<size_t> next{0};
  const size_t kChunk = 256;
  if (routes.progress) routes.progress(counted, 0, count);
  ThreadTeam team;
  team.run(threads, [&](int t) {
    std::vector<Vertex> buffer;
    for (size_t begin; !team.failed() && (begin = next.fetch_add(kChunk)) < walkable.size();) {
      for (size_t k = begin; k < std::min(walkable.size(), begin + kChunk); ++k)
        if (walkable[k]) fn(t, k, buffer);
      if (t == 0 && routes.progress) routes.progress(counted, std::min(count, int64_t(begin + kChunk)), count);
    }
  });
}

struct BandPlan {
  std::vector<int64_t> rows;      // per column: row runs starting there
  std::vector<int64_t> columns;   // per column: column runs there
  std::vector<int64_t> entering;  // per column: row runs covering it that started left of it
  std::vector<std::pair<int64_t, int64_t>> bands;  // [first column, end)
  // Per route: its first and last column. A band pass reads only the
  // routes that reach it: a route escaping along a column stays in a few
  // bands, and half the routes do.
  std::vector<std::pair<int32_t, int32_t>> extent;

  BandPlan(const OverlapRoutes& routes, const SweptGrid& g, int threads, int64_t band_runs);
  int64_t filed_at(int64_t x) const { return rows[size_t(x)] + columns[size_t(x)]; }
  bool reaches(size_t k, int64_t x0, int64_t x1) const { return extent[k].second >= x0 && extent[k].first < x1; }
};

// Columns per block of a band's first counting sort (see BandSweep::fill).
constexpr int64_t kBlock = 16;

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
  void fill(int64_t x0, int64_t x1);

  // The runs of one kind (0: row runs, 1: column runs) filed under column x
  // of the band starting at x0.
  int64_t filed(int64_t x0, int64_t x, int kind) const;

  void file(int64_t column, int kind, int64_t a, int64_t b);
  static int tag_of(uint64_t e) { return int(e >> 59); }
  static int64_t a_of(uint64_t e) { return int64_t(e >> 30 & ((uint64_t(1) << 29) - 1)); }
  static int64_t b_of(uint64_t e) { return int64_t(e & ((uint64_t(1) << 30) - 1)); }

  // An array of at least n slots, `had` of them already at `p`. Every slot
  // is written before it is read: no zeroing. The filling ends touch
  // thousands of places across the band at once: on transparent huge
  // pages (where the kernel grants them) they miss the TLB far less, and
  // first touches fault 512 times less often.
  static std::unique_ptr<uint64_t[]> room(std::unique_ptr<uint64_t[]>& p, size_t& had, size_t n);

  void sweep(int64_t x0, int64_t x1);

  // Column x: its row runs in local_[rows, columns), its column runs in
  // local_[columns, end).
  void sweep_column(int64_t x, size_t rows, size_t columns, size_t end);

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

  static void clear_words(std::vector<uint64_t>& bits, int64_t y0, int64_t y1);

  // Column runs of one column overlap where their rows' bits are set.
  void claim_column(int64_t x, int64_t y0, int64_t y1);

  void start_row(int64_t x, int64_t y, int64_t last);

  // The rows among y0..y1 whose runs cover column x.
  void cross_rows(int64_t x, int64_t y0, int64_t y1);

  void add(int64_t x, int64_t y);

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

