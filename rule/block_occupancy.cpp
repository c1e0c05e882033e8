#include "rule/block_occupancy.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace {

constexpr uint64_t kColumn = 0x0101010101010101ULL;  // x offset 0 of every row
// The longest stretch one run step looks at. A run that goes on beyond it
// is continued by the walk's next step in the same direction (no corner), so
// a scan never reads far past the point where a run actually ends.
constexpr int64_t kReach = 256;

inline int lowest_bit(uint64_t m) { return __builtin_ctzll(m); }
inline int highest_bit(uint64_t m) { return 63 - __builtin_clzll(m); }

// A run event beyond the reach of one step counts as not reached.
inline int64_t within_reach(int64_t t) { return t > kReach ? kReach + 1 : t; }

// The coordinate of v along a unit step d, and the one across it.
inline int along(Vertex v, Vertex d) { return d.x != 0 ? v.x : v.y; }
inline int across(Vertex v, Vertex d) { return d.x != 0 ? v.y : v.x; }
inline Vertex step(Vertex p, Vertex d, int64_t t) {
  return Vertex(int32_t(p.x + d.x * t), int32_t(p.y + d.y * t));
}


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

// Tile by tile: the storage of each tile the line crosses is asked for
// once, and a full tile is passed over. Inside a tile the line's words
// are 8 apart (a row) or adjacent (a column); only the first and the last
// block need a partial mask.
inline void BlockOccupancy::set_row(int y, int lo, int hi) {
  const int row = (y & 7) << 3;
  for (int x = lo; x <= hi;) {
    const int last = std::min(hi, x | 63);
    if (uint64_t* t = writable(tile_of(x, y))) {
      uint64_t* w = t + word_in_tile(x, y);
      uint64_t lane = uint64_t((0xFFu << (x & 7)) & 0xFF) << row;
      for (int xb = x >> 3, end = last >> 3; xb < end; ++xb, w += 8) {
        *w |= lane;
        lane = uint64_t(0xFF) << row;
      }
      *w |= lane & (uint64_t(0xFFu >> (7 - (last & 7))) << row);
    }
    x = last + 1;
  }
}

inline void BlockOccupancy::set_column(int x, int lo, int hi) {
  const uint64_t column = kColumn << (x & 7);
  for (int y = lo; y <= hi;) {
    const int last = std::min(hi, y | 63);
    if (uint64_t* t = writable(tile_of(x, y))) {
      uint64_t* w = t + word_in_tile(x, y);
      uint64_t mask = column & (~uint64_t(0) << ((y & 7) << 3));
      for (int yb = y >> 3, end = last >> 3; yb < end; ++yb, ++w) {
        *w |= mask;
        mask = column;
      }
      *w |= mask & (~uint64_t(0) >> ((7 - (last & 7)) << 3));
    }
    y = last + 1;
  }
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

bool BlockOccupancy::free_after(Vertex a, Vertex b) const {
  int sx = (b.x > a.x) - (b.x < a.x), sy = (b.y > a.y) - (b.y < a.y);
  if (sx != 0 && sy != 0) return Occupancy::free_after(a, b);
  int64_t count = int64_t(std::abs(b.x - a.x)) + std::abs(b.y - a.y);
  if (count == 0) return true;
  const Vertex d(sx, sy);
  return scan(a + d, d, true, count - 1) == count;
}

// First t in [1, limit] where p + t * d is an unrouted node, else limit + 1.
int64_t BlockOccupancy::node_along(Vertex p, Vertex d, int64_t limit, const NodeProbe& nodes) const {
  const int k = nodes.k;
  int fixed = across(p, d);
  // Divisibility by k without a division (Lemire's test): most runs lie
  // between node lines and are done here.
  if (fixed <= 0 || uint64_t(uint32_t(fixed)) * k_magic_ > k_magic_ - 1 || limit < 1)
    return limit + 1;
  int pos = along(p, d), sign = d.x + d.y;
  // The first multiple of k strictly beyond pos in the walking direction.
  int64_t m = sign > 0 ? (int64_t(pos) / k + 1) * k
                       : (pos > 0 ? (int64_t(pos) - 1) / k * k : -int64_t(k));
  for (;; m += sign * k) {
    int64_t t = (m - pos) * sign;
    if (t > limit || m <= 0) return limit + 1;
    Vertex q = step(p, d, t);
    if (nodes.unrouted_at(q.x, q.y)) return t;
  }
}

// Steps of a lateral run from p (where the walk has decided to step
// sideways) to the first point whose decision is no longer sideways.
int64_t BlockOccupancy::lateral_run(Vertex p, const WalkPlan& s, const NodeProbe& nodes,
                                    bool& at_node) const {
  const Vertex d = s.lat;
  // Level with the target across the run: sideways is over there.
  int64_t end = std::min(kReach, int64_t(along(s.target, d) - along(p, d)) * (d.x + d.y));
  // Blocked ahead: the point beyond r is occupied.
  end = std::min(end, 1 + scan(step(p, d, 2), d, true, end - 1));
  int64_t node = node_along(p, d, end, nodes);
  at_node = node <= end;
  return std::min(end, node);
}

// Steps of an inward run from p to the first point where the walk reaches a
// node, may step sideways, or finds its inward point occupied.
int64_t BlockOccupancy::inward_run(Vertex p, const WalkPlan& s, const NodeProbe& nodes,
                                   bool& at_node) const {
  const Vertex d = s.in;
  int64_t end = kReach;
  const bool sideways = (s.lat.x != d.x || s.lat.y != d.y) && along(p, s.lat) != along(s.target, s.lat);
  if (sideways) {
    // First r = p + t * d whose side point r + lat is free, skipping the
    // point level with the target along the run. A successful walk ends
    // almost every inward run here, so this scan bounds the others.
    Vertex side = p + s.lat;
    int64_t t = 1 + scan(step(side, d, 1), d, false, end - 1);
    if (t <= end && along(step(p, d, t), d) == along(s.target, d))
      t = t + 1 + scan(step(side, d, t + 1), d, false, end - t - 1);
    end = std::min(end, t);
  }
  // Blocked ahead: the point beyond r is occupied.
  end = std::min(end, 1 + scan(step(p, d, 2), d, true, end - 1));
  int64_t node = node_along(p, d, end, nodes);
  at_node = node <= end;
  return std::min(end, node);
}


// scan() with the direction and the sought state fixed at compile time, for
// the walks' inner loops. Axis 0 moves along x, 1 along y. After the first
// word the scan is block-aligned, so the next word's index follows from the
// last one: the neighbouring block in the tile, or the same block position
// in the neighbouring tile.
template <int Axis, int Sign, bool WantOccupied>
inline int64_t BlockOccupancy::scan_t(int x, int y, int64_t limit) const {
  if (Axis == 0) {
    if (y < 0 || y >= height_) return WantOccupied ? 0 : limit + 1;
    if (x < 0 || x >= width_) return scan_from_outside<Axis, Sign, WantOccupied>(x, y, x < 0 ? -int64_t(x) : int64_t(x) - (width_ - 1), limit);
    const int row = (y & 7) << 3;
    size_t tile = tile_of(x, y), w = word_in_tile(x, y);
    const uint64_t* words = tiles_[tile];
    int64_t t = 0;
    while (t <= limit) {
      if (x < 0 || x >= width_) return WantOccupied ? t : limit + 1;
      uint64_t lane = (words[w] >> row) & 0xFF;
      if (!WantOccupied) lane = ~lane & 0xFF;
      const int c = x & 7;
      if (Sign > 0) {
        lane &= 0xFFu << c;
        const int end = width_ - (x - c);
        if (end < 8) {
          if (WantOccupied)
            lane |= (0xFFu << end) & 0xFF;
          else
            lane &= (1u << end) - 1;
        }
        if (lane) {
          int64_t found = t + (lowest_bit(lane) - c);
          return found <= limit ? found : limit + 1;
        }
        t += 8 - c;
        x += 8 - c;
        if ((x & 63) == 0) {
          tile += size_t(tiles_y_);
          w -= 56;
          if (x < width_) words = tiles_[tile];
        } else {
          w += 8;
        }
      } else {
        lane &= 0xFFu >> (7 - c);
        if (lane) {
          int64_t found = t + (c - highest_bit(lane));
          return found <= limit ? found : limit + 1;
        }
        t += c + 1;
        x -= c + 1;
        if ((x & 63) == 63) {
          tile -= size_t(tiles_y_);
          w += 56;
          if (x >= 0) words = tiles_[tile];
        } else {
          w -= 8;
        }
      }
    }
    return limit + 1;
  } else {
    if (x < 0 || x >= width_) return WantOccupied ? 0 : limit + 1;
    if (y < 0 || y >= height_) return scan_from_outside<Axis, Sign, WantOccupied>(x, y, y < 0 ? -int64_t(y) : int64_t(y) - (height_ - 1), limit);
    const uint64_t column = kColumn << (x & 7);
    size_t tile = tile_of(x, y), w = word_in_tile(x, y);
    const uint64_t* words = tiles_[tile];
    int64_t t = 0;
    while (t <= limit) {
      if (y < 0 || y >= height_) return WantOccupied ? t : limit + 1;
      uint64_t m = words[w];
      if (!WantOccupied) m = ~m;
      const int r = y & 7;
      m &= column;
      if (Sign > 0) {
        m &= ~uint64_t(0) << (r << 3);
        if (m) {
          int64_t found = t + ((lowest_bit(m) >> 3) - r);
          return found <= limit ? found : limit + 1;
        }
        t += 8 - r;
        y += 8 - r;
        if ((y & 63) == 0) {
          ++tile;
          w -= 7;
          if (y < height_) words = tiles_[tile];
        } else {
          ++w;
        }
      } else {
        m &= ~uint64_t(0) >> ((7 - r) << 3);
        if (m) {
          int64_t found = t + (r - (highest_bit(m) >> 3));
          return found <= limit ? found : limit + 1;
        }
        t += r + 1;
        y -= r + 1;
        if ((y & 63) == 63) {
          --tile;
          w += 7;
          if (y >= 0) words = tiles_[tile];
        } else {
          --w;
        }
      }
    }
    return limit + 1;
  }
}

// A scan from a point on the scan's line but outside the frame, `outside`
// steps from its edge: such points are occupied, never free, so a scan for
// an occupied point ends at once and one for a free point goes on from
// where it enters the frame, or finds none when it heads away.
template <int Axis, int Sign, bool WantOccupied>
int64_t BlockOccupancy::scan_from_outside(int x, int y, int64_t outside, int64_t limit) const {
  if (WantOccupied) return limit < 0 ? limit + 1 : 0;
  const int pos = Axis == 0 ? x : y;
  if ((pos < 0) == (Sign < 0) || outside > limit) return limit + 1;
  const int into = Sign * int(outside);
  return outside + scan_t<Axis, Sign, WantOccupied>(Axis == 0 ? x + into : x, Axis == 0 ? y : y + into, limit - outside);
}

int64_t BlockOccupancy::scan(Vertex p, Vertex d, bool want_occupied, int64_t limit) const {
  if (limit < 0) return limit + 1;
  if (d.x > 0) return want_occupied ? scan_t<0, 1, true>(p.x, p.y, limit) : scan_t<0, 1, false>(p.x, p.y, limit);
  if (d.x < 0) return want_occupied ? scan_t<0, -1, true>(p.x, p.y, limit) : scan_t<0, -1, false>(p.x, p.y, limit);
  if (d.y > 0) return want_occupied ? scan_t<1, 1, true>(p.x, p.y, limit) : scan_t<1, 1, false>(p.x, p.y, limit);
  return want_occupied ? scan_t<1, -1, true>(p.x, p.y, limit) : scan_t<1, -1, false>(p.x, p.y, limit);
}

// The side and blocked scans of an inward run in one pass, for runs toward
// growing coordinates whose side line shares the run's words (the side
// point's offset inside a block stays within the block). From p, finds the
// first t >= 1 whose side point p + t * in + lat is free (skipping the point
// level with the target, at t = skip) and the first t >= 1 whose next point
// p + (t + 1) * in is occupied. Words are read in order, and an event in a
// later word is never earlier than one in the current word, so the scan
// stops at the first word holding either; an event it did not reach is
// reported as kReach + 1. Points beyond the frame are occupied, never free.
template <int Axis, int LatSign>
inline void BlockOccupancy::scan_inward(int x, int y, int64_t skip, int64_t& side,
                                        int64_t& blocked) const {
  side = blocked = kReach + 1;
  // The run reaches the far edge of the frame: it ends on the point before.
  auto ends_at_edge = [&](int64_t base) {
    if (base > 1) blocked = within_reach(base - 1);
  };
  // Most words hold no event: one cheap test, a superset of the events (the
  // side line moved onto the run's line), passes them by before the exact
  // masks are made.
  if (Axis == 1) {
    const int c = x & 7, cs = c + LatSign;
    const uint64_t column = kColumn << c, side_column = kColumn << cs;
    int yy = y + 1;  // first row looked at
    if (yy >= height_) {
      ends_at_edge(1);
      return;
    }
    size_t tile = tile_of(x, yy), at = word_in_tile(x, yy);
    const uint64_t* words = tiles_[tile];
    for (int64_t base = 1; base <= kReach + 1;) {  // base: t of row yy
      if (yy >= height_) {
        ends_at_edge(base);
        return;
      }
      const int r = yy & 7;
      const uint64_t w = words[at];
      const uint64_t from = ~uint64_t(0) << (r << 3);
      const uint64_t side_moved = LatSign > 0 ? ~w >> 1 : ~w << 1;
      if (((w | side_moved) & column & from) != 0) {
        uint64_t free_side = ~w & side_column & from;
        if (skip >= base && skip < base + 8 - r)
          free_side &= ~(uint64_t(1) << (((r + int(skip - base)) << 3) + cs));
        // The blocked point of t = 1 is p + 2 * in: row yy itself never ends a run.
        const uint64_t occupied = w & column & (base == 1 ? from << 8 : from);
        if (free_side) side = within_reach(base + (lowest_bit(free_side) >> 3) - r);
        if (occupied) blocked = within_reach(base + (lowest_bit(occupied) >> 3) - r - 1);
        if (free_side | occupied) return;
      }
      base += 8 - r;
      yy += 8 - r;
      if ((yy & 63) == 0) {
        ++tile;
        at -= 7;
        if (yy < height_) words = tiles_[tile];
      } else {
        ++at;
      }
    }
  } else {
    const int row = (y & 7) << 3, side_row = row + LatSign * 8;
    int xx = x + 1;
    if (xx >= width_) {
      ends_at_edge(1);
      return;
    }
    size_t tile = tile_of(xx, y), at = word_in_tile(xx, y);
    const uint64_t* words = tiles_[tile];
    for (int64_t base = 1; base <= kReach + 1;) {
      if (xx >= width_) {
        ends_at_edge(base);
        return;
      }
      const int c = xx & 7;
      const uint64_t w = words[at];
      const uint32_t from = 0xFFu << c;
      // Points at or beyond width_ are occupied and never free.
      const int end = width_ - (xx - c);
      if (((uint32_t(w >> row) | uint32_t(~w >> side_row)) & from & 0xFF) != 0 || end < 8) {
        const uint32_t inside = end < 8 ? (1u << end) - 1 : 0xFFu;
        uint32_t free_side = uint32_t(~(w >> side_row)) & 0xFF & from & inside;
        if (skip >= base && skip < base + 8 - c) free_side &= ~(1u << (c + int(skip - base)));
        const uint32_t occupied =
            ((uint32_t(w >> row) & 0xFF) | (0xFFu & ~inside)) & (base == 1 ? from << 1 : from) & 0xFF;
        if (free_side) side = within_reach(base + lowest_bit(free_side) - c);
        if (occupied) blocked = within_reach(base + lowest_bit(occupied) - c - 1);
        if (free_side | occupied) return;
      }
      base += 8 - c;
      xx += 8 - c;
      if ((xx & 63) == 0) {
        tile += size_t(tiles_y_);
        at -= 56;
        if (xx < width_) words = tiles_[tile];
      } else {
        at += 8;
      }
    }
  }
}

// Claims the len points after p along the axis in the direction of Sign.
// A walk only ever steps onto free points, which lie inside the frame, so
// no clipping is needed.
template <int Axis, int Sign>
inline void BlockOccupancy::claim_run(Vertex p, int64_t len) {
  ++changes_;
  if (len <= 0) return;
  const int at = Axis == 0 ? p.x : p.y, n = int(len);
  const int lo = Sign > 0 ? at + 1 : at - n, hi = Sign > 0 ? at + n : at - 1;
  if (Axis == 0)
    set_row(p.y, lo, hi);
  else
    set_column(p.x, lo, hi);
}

// The walk with its inward step (InX, InY) and lateral step (LatX, LatY)
// fixed at compile time; the same decisions as walk_any(). A run that ended
// on a free side point or before an occupied point tells the next decision
// the state of that point (the run's own claims lie on its line, never
// there), so the decision does not look it up again.
template <int InX, int InY, int LatX, int LatY>
bool BlockOccupancy::walk_fixed(const WalkPlan& s, const NodeProbe& nodes,
                                std::vector<Vertex>* corners, Vertex& end) {
  constexpr bool kSideways = InX != LatX || InY != LatY;
  constexpr int kInAxis = InX != 0 ? 0 : 1, kInSign = InX + InY;
  constexpr int kLatAxis = LatX != 0 ? 0 : 1, kLatSign = LatX + LatY;
  enum Known { kUnknown, kFree, kOccupied };
  const Vertex in(InX, InY), lat(LatX, LatY);
  const Vertex target = s.target;
  enum { kNone, kLateral, kInward } prev = kNone;
  Vertex p = s.start;
  if (s.mark) claim(p.x, p.y);
  bool at_node = nodes.unrouted_at(p.x, p.y);
  Known lat_point = kUnknown, in_point = kUnknown;
  for (;;) {
    if (at_node) {
      if (corners) corners->push_back(p);
      end = p;
      return true;
    }
    bool lateral = false;
    if (kSideways && p.x != target.x && p.y != target.y)
      lateral = lat_point != kUnknown ? lat_point == kFree : is_free(p.x + LatX, p.y + LatY);
    if (!lateral && (in_point == kOccupied || (in_point == kUnknown && !is_free(p.x + InX, p.y + InY))))
      return false;
    if (corners && prev != (lateral ? kLateral : kInward)) corners->push_back(p);
    prev = lateral ? kLateral : kInward;
    lat_point = in_point = kUnknown;
    int64_t len;
    if (kSideways && lateral) {
      const int pos = kLatAxis == 0 ? p.x : p.y, goal = kLatAxis == 0 ? target.x : target.y;
      len = std::min(kReach, int64_t(goal - pos) * kLatSign);
      const int64_t blocked =
          1 + scan_t<kLatAxis, kLatSign, true>(p.x + 2 * LatX, p.y + 2 * LatY, len - 1);
      if (blocked <= len) {
        len = blocked;
        lat_point = kOccupied;
      }
      const int across = kLatAxis == 0 ? p.y : p.x;
      int64_t node = on_node_line(across) ? node_along(p, lat, len, nodes) : len + 1;
      at_node = node <= len;
      len = std::min(len, node);
      if (s.mark) claim_run<kLatAxis, kLatSign>(p, len);
      p = step(p, lat, len);
    } else {
      len = kReach;
      int64_t side = len + 1, blocked;
      const int lat_pos = kLatAxis == 0 ? p.x : p.y, lat_goal = kLatAxis == 0 ? target.x : target.y;
      const int in_pos = kInAxis == 0 ? p.x : p.y, in_goal = kInAxis == 0 ? target.x : target.y;
      const int across = kInAxis == 0 ? p.y : p.x;
      const int side_offset = (across & 7) + kLatSign;
      if (kSideways && kInSign > 0 && lat_pos != lat_goal && side_offset >= 0 && side_offset < 8 &&
          (kInAxis == 0 ? p.y + LatY < height_ && p.y + LatY >= 0 : p.x + LatX < width_ && p.x + LatX >= 0)) {
        scan_inward<kInAxis, kLatSign>(p.x, p.y, int64_t(in_goal) - in_pos, side, blocked);
        len = std::min({len, side, blocked});
      } else {
        if (kSideways && lat_pos != lat_goal) {
          const int sx = p.x + LatX, sy = p.y + LatY;
          int64_t t = 1 + scan_t<kInAxis, kInSign, false>(sx + InX, sy + InY, len - 1);
          if (t <= len && in_pos + kInSign * t == in_goal)
            t = t + 1 + scan_t<kInAxis, kInSign, false>(sx + int(t + 1) * InX, sy + int(t + 1) * InY,
                                                        len - t - 1);
          side = t;
          len = std::min(len, t);
        }
        blocked = 1 + scan_t<kInAxis, kInSign, true>(p.x + 2 * InX, p.y + 2 * InY, len - 1);
        len = std::min(len, blocked);
      }
      int64_t node = on_node_line(across) ? node_along(p, in, len, nodes) : len + 1;
      at_node = node <= len;
      len = std::min(len, node);
      if (len == side) lat_point = kFree;
      if (len == blocked) in_point = kOccupied;
      if (s.mark) claim_run<kInAxis, kInSign>(p, len);
      p = step(p, in, len);
    }
  }
}

bool BlockOccupancy::walk(const WalkPlan& s, const NodeProbe& nodes, std::vector<Vertex>* corners,
                          Vertex& end) {
  if (nodes.k != k_) {
    k_ = nodes.k;
    k_magic_ = ~uint64_t(0) / uint64_t(k_) + 1;
  }
  const Vertex in = s.in, lat = s.lat;
  // The solver starts walks on the top and left edges only.
  if (in.x == 0 && in.y == 1) {
    if (lat.x == 1) return walk_fixed<0, 1, 1, 0>(s, nodes, corners, end);
    if (lat.x == -1) return walk_fixed<0, 1, -1, 0>(s, nodes, corners, end);
    if (lat.y == 1) return walk_fixed<0, 1, 0, 1>(s, nodes, corners, end);
  } else if (in.x == 1 && in.y == 0) {
    if (lat.y == 1) return walk_fixed<1, 0, 0, 1>(s, nodes, corners, end);
    if (lat.y == -1) return walk_fixed<1, 0, 0, -1>(s, nodes, corners, end);
    if (lat.x == 1) return walk_fixed<1, 0, 1, 0>(s, nodes, corners, end);
  }
  return walk_any(s, nodes, corners, end);
}

bool BlockOccupancy::walk_any(const WalkPlan& s, const NodeProbe& nodes,
                              std::vector<Vertex>* corners, Vertex& end) {
  enum { kNone, kLateral, kInward } prev = kNone;
  const bool sideways = s.lat.x != s.in.x || s.lat.y != s.in.y;
  Vertex p = s.start;
  if (s.mark) claim(p.x, p.y);
  // Run ends are node-tested by the run itself, so only the start needs it.
  bool at_node = nodes.unrouted_at(p.x, p.y);
  for (;;) {
    if (at_node) {
      if (corners) corners->push_back(p);
      end = p;
      return true;
    }
    Vertex b = p + s.lat;
    bool lateral = sideways && p.x != s.target.x && p.y != s.target.y && is_free(b.x, b.y);
    if (!lateral) {
      Vertex a = p + s.in;
      if (!is_free(a.x, a.y)) return false;
    }
    if (corners && prev != (lateral ? kLateral : kInward)) corners->push_back(p);
    prev = lateral ? kLateral : kInward;
    Vertex d = lateral ? s.lat : s.in;
    int64_t len = lateral ? lateral_run(p, s, nodes, at_node) : inward_run(p, s, nodes, at_node);
    if (s.mark) claim_line(p + d, d, len);
    p = step(p, d, len);
  }
}
