// The block occupancy's storage (the tile table, shared and pooled tiles)
// and its claims.
#include "rule/block_occupancy.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

#include "rule/block_occupancy_inline.h"

namespace {

// The tiles every frame shares, read only (a stray write would fault).
struct alignas(64) SharedTile {
  uint64_t words[TilePool::kTileWords];
};
const SharedTile kEmptyTile = {};
const SharedTile kFullTile = [] {
  SharedTile t{};
  for (uint64_t& w : t.words) w = ~uint64_t(0);
  return t;
}();
uint64_t* const kSharedEmpty = const_cast<uint64_t*>(kEmptyTile.words);
uint64_t* const kSharedFull = const_cast<uint64_t*>(kFullTile.words);

// Tiles listed before a sweep: an eighth of the frame, at least 16 and at
// most 16384 - enough that a sweep finds most of them full or still being
// written, few enough that full tiles go back soon.
size_t sweep_batch(size_t tiles) { return std::min<size_t>(std::max<size_t>(tiles / 8, 16), 16384); }

}  // namespace

void BlockOccupancy::map_table(size_t tiles) {
  unmap_table();
  const size_t huge = size_t(2) << 20;
  const size_t bytes = (tiles * (sizeof(uint64_t*) + 1) + huge - 1) / huge * huge;
  void* mem = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mem == MAP_FAILED) throw std::bad_alloc();
  madvise(mem, bytes, MADV_HUGEPAGE);
  tiles_ = static_cast<uint64_t**>(mem);
  state_ = reinterpret_cast<uint8_t*>(tiles_ + tiles);  // zero: kEmpty
  std::fill(tiles_, tiles_ + tiles, kSharedEmpty);
  table_capacity_ = tiles;
  table_bytes_ = bytes;
}

void BlockOccupancy::unmap_table() {
  if (tiles_) munmap(tiles_, table_bytes_);
  tiles_ = nullptr;
  state_ = nullptr;
  tile_count_ = table_capacity_ = table_bytes_ = 0;
}

void BlockOccupancy::reset(int rows, int words) {
  ++changes_;
  for (uint32_t tile : used_list_) {
    if (state_[tile] != kFull) pool_.give(tiles_[tile]);
    tiles_[tile] = kSharedEmpty;
    state_[tile] = kEmpty;
  }
  used_list_.clear();
  sweep_list_.clear();
  width_ = std::max(rows, 0);
  height_ = std::max(words, 0) * 32;
  tiles_y_ = (height_ + 63) >> 6;
  // Every entry is kEmpty now, so the table only grows when needed.
  size_t tiles = size_t((width_ + 63) >> 6) * size_t(tiles_y_);
  if (tiles > table_capacity_) map_table(tiles);
  tile_count_ = tiles;
}

void BlockOccupancy::release() {
  ++changes_;
  pool_.release();
  width_ = height_ = tiles_y_ = 0;
  unmap_table();
  std::vector<uint32_t>().swap(used_list_);
  std::vector<uint32_t>().swap(sweep_list_);
}

uint64_t* BlockOccupancy::writable_slow(size_t tile) {
  const uint8_t state = state_[tile];
  if (state == kFull) return nullptr;
  if (sweep_list_.size() >= sweep_batch(tile_count_)) sweep();
  if (state == kEmpty) {
    tiles_[tile] = pool_.take();
    used_list_.push_back(uint32_t(tile));
  }
  state_[tile] = kQueued;
  sweep_list_.push_back(uint32_t(tile));
  return tiles_[tile];
}

void BlockOccupancy::sweep() {
  for (uint32_t tile : sweep_list_) {
    const uint64_t* w = tiles_[tile];
    size_t i = 0;
    while (i < TilePool::kTileWords && w[i] == ~uint64_t(0)) ++i;
    if (i == TilePool::kTileWords) {
      pool_.give(tiles_[tile]);
      tiles_[tile] = kSharedFull;
      state_[tile] = kFull;
    } else {
      state_[tile] = kMixed;
    }
  }
  sweep_list_.clear();
}

bool BlockOccupancy::tile_is_shared(int x, int y) const {
  if (!inside(x, y)) return true;
  const uint64_t* t = tiles_[tile_of(x, y)];
  return t == kSharedEmpty || t == kSharedFull;
}

// The table and three eighths of the tiles with storage of their own: at
// the peak of a 600 x 600 solve 36 % of the tiles are mixed (or full and
// not yet swept), fewer on larger arrays.
int64_t BlockOccupancy::frame_bytes(int64_t rows, int64_t words) const {
  int64_t tiles = ((rows + 63) >> 6) * ((words * 32 + 63) >> 6);
  return tiles * int64_t(sizeof(uint64_t*) + 1) + tiles / 8 * 3 * 512;
}

bool BlockOccupancy::is_free(int x, int y) const {
  if (!inside(x, y)) return false;
  return !((word_at(x, y) >> (((y & 7) << 3) | (x & 7))) & 1);
}

void BlockOccupancy::claim(int x, int y) {
  ++changes_;
  if (!inside(x, y)) return;
  if (uint64_t* t = writable(tile_of(x, y)))
    t[word_in_tile(x, y)] |= uint64_t(1) << (((y & 7) << 3) | (x & 7));
}

// Claims clipped to the frame, counting a change either way.
void BlockOccupancy::claim_row(int y, int lo, int hi) {
  ++changes_;
  if (y < 0 || y >= height_) return;
  lo = std::max(lo, 0);
  hi = std::min(hi, width_ - 1);
  if (lo <= hi) set_row(y, lo, hi);
}

void BlockOccupancy::claim_column(int x, int lo, int hi) {
  ++changes_;
  if (x < 0 || x >= width_) return;
  lo = std::max(lo, 0);
  hi = std::min(hi, height_ - 1);
  if (lo <= hi) set_column(x, lo, hi);
}

void BlockOccupancy::claim_line(Vertex p, Vertex d, int64_t count) {
  if (count <= 0) return;
  Vertex q = step(p, d, count - 1);
  if (d.x != 0)
    claim_row(p.y, std::min(p.x, q.x), std::max(p.x, q.x));
  else
    claim_column(p.x, std::min(p.y, q.y), std::max(p.y, q.y));
}

void BlockOccupancy::claim_segment(Vertex a, Vertex b) {
  if (a.x == b.x) {
    claim_column(a.x, std::min(a.y, b.y), std::max(a.y, b.y));
    return;
  }
  if (a.y == b.y) {
    claim_row(a.y, std::min(a.x, b.x), std::max(a.x, b.x));
    return;
  }
  int sx = (b.x > a.x) - (b.x < a.x), sy = (b.y > a.y) - (b.y < a.y);
  for (Vertex p = a;; p = p + Vertex(sx, sy)) {
    claim(p.x, p.y);
    if (!(p != b)) break;
  }
}

// One call for a whole route: the row and column claims inline here.
void BlockOccupancy::claim_path(const std::vector<Vertex>& corners) {
  if (corners.empty()) return;
  claim(corners[0].x, corners[0].y);
  for (size_t c = 1; c < corners.size(); ++c) {
    const Vertex a = corners[c - 1], b = corners[c];
    if (a.x == b.x)
      claim_column(a.x, std::min(a.y, b.y), std::max(a.y, b.y));
    else if (a.y == b.y)
      claim_row(a.y, std::min(a.x, b.x), std::max(a.x, b.x));
    else
      claim_segment(a, b);
  }
}
