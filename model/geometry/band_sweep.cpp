/*
 * Counts runs per column first, so that each band can then be sorted by plain counting and swept
 * from left to right. The BandPlan tables give the slot offsets directly, so fill must file
 * exactly the runs they counted. Within a band, fill groups packed runs by block in events_, sweep
 * spreads one block at a time into local_ by column and kind, and sweep_column passes them on to
 * be compared, with hits gathered in shared_. The row state in end_ and bits_ lasts for one band,
 * that in column_ for one column.
 */
#include "model/geometry/band_sweep.h"

#include <sys/mman.h>

#include <algorithm>
#include <climits>

// A route that is not walkable keeps the extent {INT32_MAX, -1}, for which reaches() is false in
// every band.
BandPlan::BandPlan(const OverlapRoutes& routes, const SweptGrid& g, int threads, int64_t band_runs)
    : extent(routes.walkable->size(), {INT32_MAX, -1}) {
  const size_t gx = size_t(g.grid_x);
  using Table = std::vector<int64_t>;
  // Each thread counts into tables of its own, so no locks are needed. The extra entry takes the
  // decrement at hi + 1 when a run ends in the last column.
  std::vector<Table> rows_of(size_t(threads), Table(gx + 1)), columns_of = rows_of, spans_of = rows_of;
  each_route_on_threads(routes, threads, "routes measured", [&](int t, size_t k, std::vector<Vertex>& buffer) {
    Table& rows_here = rows_of[size_t(t)];
    Table& columns_here = columns_of[size_t(t)];
    Table& spans = spans_of[size_t(t)];
    int64_t first = INT32_MAX, last = -1;
    for_each_run(
        routes, k, buffer, g,
        [&](int64_t, int64_t xa, int64_t xb, int64_t) {
          const int64_t lo = std::min(xa, xb), hi = std::max(xa, xb);
          ++rows_here[size_t(lo)];
          if (hi > lo) {
            // Marks only the two ends of the covered range: a run over columns 3 to 6 adds 1 at 4
            // and takes 1 off at 7, and the running sum below turns that into 1 for columns 4, 5
            // and 6.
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
    // Runs entering from the left are filed once, in the band's first column, so they count only
    // there. A band takes its first column unconditionally, so a column with more than band_runs
    // runs still gets a band and the loop advances.
    int64_t x1 = x0 + 1, filed = entering[size_t(x0)] + filed_at(x0);
    while (x1 < int64_t(gx) && filed + filed_at(x1) <= band_runs) filed += filed_at(x1++);
    bands.emplace_back(x0, x1);
    x0 = x1;
  }
}

void BandSweep::fill(int64_t x0, int64_t x1) {
  const size_t blocks = size_t(x1 - x0 + kBlock - 1) / kBlock;
  block_end_.assign(blocks, 0);
  size_t at = 0;
  for (size_t b = 0; b < blocks; ++b) {
    // Filling moves this on to one past the block's last slot, which is where sweep expects the
    // block to end and the next to begin.
    block_end_[b] = at;  // the first slot, until filled
    for (int64_t x = x0 + int64_t(b) * kBlock; x < std::min(x1, x0 + int64_t(b + 1) * kBlock); ++x)
      at += size_t(filed(x0, x, 0) + filed(x0, x, 1));
  }
  events_ = room(events_, events_room_, at);
  const std::vector<bool>& walkable = *routes_.walkable;
  for (size_t k = 0; k < walkable.size(); ++k) {
    if (!walkable[k] || !plan_.reaches(k, x0, x1)) continue;
    for_each_run(
        routes_, k, buffer_, g_,
        [&](int64_t y, int64_t xa, int64_t xb, int64_t) {
          const int64_t lo = std::min(xa, xb), hi = std::max(xa, xb);
          if (hi < x0 || lo >= x1) return;
          // A run that began left of the band is filed under column 0 of it. Its last column is
          // not clipped and may lie beyond x1.
          file(std::max(lo, x0) - x0, 0, y, hi);
        },
        [&](int64_t x, int64_t ya, int64_t yb, int64_t) {
          if (x < x0 || x >= x1) return;
          file(x - x0, 1, std::min(ya, yb), std::max(ya, yb));
        });
  }
}

int64_t BandSweep::filed(int64_t x0, int64_t x, int kind) const {
  if (kind == 1) return plan_.columns[size_t(x)];
  return plan_.rows[size_t(x)] + (x == x0 ? plan_.entering[size_t(x)] : 0);
}

void BandSweep::file(int64_t column, int kind, int64_t a, int64_t b) {
  // The tag has 4 bits of column within the block and 1 of kind, above 29 bits for a and 30 for b.
  // Column 18 with kind 1 goes to block 1 with tag 2 * 2 + 1 = 5. A larger a or b would spill into
  // the field above it.
  const uint64_t tag = uint64_t(column % kBlock) << 1 | uint64_t(kind);
  events_[block_end_[size_t(column / kBlock)]++] = tag << 59 | uint64_t(a) << 30 | uint64_t(b);
}

std::unique_ptr<uint64_t[]> BandSweep::room(std::unique_ptr<uint64_t[]>& p, size_t& had, size_t n) {
  if (n > had) {
    // Freed before the new array is allocated, so the two never take memory together; the old
    // contents are lost.
    p.reset();
    p.reset(new uint64_t[n]);
    had = n;
    const uintptr_t huge = uintptr_t(1) << 21;
    // Rounds the start up and the end down to 2 MiB, so that the advice covers only whole huge
    // pages inside the array.
    const uintptr_t start = (reinterpret_cast<uintptr_t>(p.get()) + huge - 1) & ~(huge - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(p.get() + n) & ~(huge - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  }
  return std::move(p);
}

void BandSweep::sweep(int64_t x0, int64_t x1) {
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
    // Slot 2 * i counts the row runs of the block's column i and slot 2 * i + 1 its column runs,
    // the same numbering as the tag, which can therefore index next directly.
    for (int64_t i = 0; i < 2 * width; ++i) ends[i + 1] = ends[i] + size_t(filed(x0, first_x + i / 2, int(i % 2)));
    local_ = room(local_, local_room_, ends[2 * width]);
    size_t next[2 * kBlock];
    std::copy(ends, ends + 2 * width, next);
    for (size_t e = begin; e < block_end_[b]; ++e) local_[next[tag_of(events_[e])]++] = events_[e];
    begin = block_end_[b];
    for (int64_t i = 0; i < width; ++i) sweep_column(first_x + i, ends[2 * i], ends[2 * i + 1], ends[2 * i + 2]);
  }
}

void BandSweep::sweep_column(int64_t x, size_t rows, size_t columns, size_t end) {
  // Row runs come first, so that cross_rows also sees those starting in this very column.
  for (size_t e = rows; e < columns; ++e) start_row(x, a_of(local_[e]), b_of(local_[e]));
  for (size_t e = columns; e < end; ++e) {
    claim_column(x, a_of(local_[e]), b_of(local_[e]));
    cross_rows(x, a_of(local_[e]), b_of(local_[e]));
  }
  // Clears just the words this column's runs touched, and only after all of them were claimed, as
  // later claims compare with earlier ones.
  for (size_t e = columns; e < end; ++e) clear_words(column_, a_of(local_[e]), b_of(local_[e]));
}

void BandSweep::clear_words(std::vector<uint64_t>& bits, int64_t y0, int64_t y1) {
  for (int64_t w = y0 / 64; w <= y1 / 64; ++w) bits[size_t(w)] = 0;
}

void BandSweep::claim_column(int64_t x, int64_t y0, int64_t y1) {
  each_word(column_, y0, y1, [&](int64_t w, uint64_t& word, uint64_t mask) {
    // Rows already taken are read before the mask is merged in; otherwise the run would overlap
    // itself.
    for (uint64_t taken = word & mask; taken != 0; taken &= taken - 1) add(x, w * 64 + __builtin_ctzll(taken));
    word |= mask;
  });
}

void BandSweep::start_row(int64_t x, int64_t y, int64_t last) {
  int32_t& end = end_[size_t(y)];
  uint64_t& word = bits_[size_t(y) / 64];
  const uint64_t bit = uint64_t(1) << (y % 64);
  // With a run in this row reaching column 7, a new one over 5 to 9 shares 5, 6 and 7, and the end
  // moves to 9. A new run ending sooner leaves the farther end in place.
  if ((word & bit) != 0 && end >= x)
    for (int64_t shared = x; shared <= std::min(last, int64_t(end)); ++shared) add(shared, y);
  end = int32_t(std::max(int64_t(end), last));
  word |= bit;
}

void BandSweep::cross_rows(int64_t x, int64_t y0, int64_t y1) {
  each_word(bits_, y0, y1, [&](int64_t w, uint64_t& word, uint64_t mask) {
    for (uint64_t set = word & mask; set != 0; set &= set - 1) {
      const int b = __builtin_ctzll(set);
      // Columns are visited in rising order, so an end left of x stays passed until start_row sets
      // the bit again.
      if (end_[size_t(w * 64 + b)] >= x)
        add(x, w * 64 + b);
      else
        word &= ~(uint64_t(1) << b);  // passed: dropped
    }
  });
}

void BandSweep::add(int64_t x, int64_t y) {
  // Checked before the push, so shared_ never outgrows its room. A point covered by three runs can
  // be added more than once.
  if (shared_.size() >= shared_room_) throw TooManyShared();
  shared_.push_back(uint64_t(x * g_.grid_y + y));
}
