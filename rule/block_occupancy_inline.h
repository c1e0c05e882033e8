// The word-level pieces of BlockOccupancy that its storage, its scans and
// its walks share: bit helpers, the row and column setters and the scans
// inlined into the walks' loops. Included by block_occupancy*.cpp only.
#pragma once

#include <algorithm>
#include <cstdint>

#include "rule/block_occupancy.h"

namespace occupancy_bits {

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

}  // namespace occupancy_bits

// Only the occupancy's own files include this header.
using namespace occupancy_bits;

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
