// The fast occupancy: a bitmap in 8 x 8-point blocks (one 64-bit word each,
// bit (y mod 8) * 8 + (x mod 8)), grouped in 64 x 64-point tiles of 512
// bytes. A straight line of points meets a new word only every 8 points in
// either direction, and a run of a walk stays inside one or two tiles, so
// runs along x and along y are both scanned and claimed a word at a time.
//
// Only mixed tiles have storage of their own. A table holds one pointer per
// tile: to the tile's storage, or to one shared all-empty or all-full tile
// (read only, shared by every frame), so a read is one table lookup and no
// test. A write asks for the tile's storage first (writable()): an empty
// tile gets a zeroed one from the pool, a full tile needs no write at all.
// Tiles written since the last sweep are listed; every so many new
// entries (sweep_batch) the sweep swaps those that have filled up for the shared full tile
// and gives their storage back, so the frame holds about as many tiles as
// are mixed at once (a walk leaves tiles full behind it).
//
// Walks advance run by run: one scan finds where the current straight run
// ends (a node, a point where the walk turns, or a blocked point), applying
// the same order of precedence as the point-by-point walk at every point.
// The walk never revisits a point and its turns look only ahead, so its own
// claims never change its course: the runs are claimed as they are found.
//
// Invariants: bits outside [0, width) x [0, height) are always clear and
// such points count as occupied; a tile's state says what its table entry
// points at (kEmpty: the shared empty tile, kFull: the shared full tile,
// kMixed and kQueued: own storage, kQueued when listed for the next sweep);
// every tile not kEmpty is in used_list_, so a reset visits only those.
// Cost: a run of length L costs O(L / 8 + L / k) word operations; a reset
// O(touched tiles); a sweep O(64) per listed tile. Storage: 9 bytes per
// tile of the frame, plus 512 bytes per tile holding own storage.
#pragma once

#include <cstdint>
#include <vector>

#include "rule/occupancy.h"
#include "rule/tile_pool.h"

class BlockOccupancy final : public Occupancy {
 public:
  BlockOccupancy() = default;
  ~BlockOccupancy() override { unmap_table(); }
  BlockOccupancy(const BlockOccupancy&) = delete;
  BlockOccupancy& operator=(const BlockOccupancy&) = delete;

  void reset(int rows, int words) override;
  void release() override;
  bool is_free(int x, int y) const override;
  void claim(int x, int y) override;
  void claim_segment(Vertex a, Vertex b) override;
  void claim_path(const std::vector<Vertex>& corners) override;
  bool free_after(Vertex a, Vertex b) const override;
  bool walk(const WalkPlan& plan, const NodeProbe& nodes, std::vector<Vertex>* corners,
            Vertex& end) override;
  int64_t frame_bytes(int64_t rows, int64_t words) const override;

  // Distance t in [0, limit] of the first point p + t * d (d a unit step
  // along x or y) that is occupied (want_occupied) or free (!want_occupied);
  // limit + 1 when there is none within limit.
  int64_t scan(Vertex p, Vertex d, bool want_occupied, int64_t limit) const;
  // Claims the `count` points p, p + d, ..., p + (count - 1) * d.
  void claim_line(Vertex p, Vertex d, int64_t count);

  // Tiles with storage of their own now.
  size_t tiles_held() const { return pool_.held(); }
  size_t tiles() const { return tile_count_; }
  // Whether the tile of (x, y) points at a shared tile (holds no storage).
  bool tile_is_shared(int x, int y) const;
  // Runs the sweep now rather than when enough tiles are listed.
  void give_back_full_tiles() { sweep(); }

 private:
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  size_t tile_of(int x, int y) const { return size_t(x >> 6) * size_t(tiles_y_) + size_t(y >> 6); }
  // Within a tile the 8 blocks of one x-block column share a cache line.
  static size_t word_in_tile(int x, int y) {
    return size_t(((x >> 3) & 7) << 3) | size_t((y >> 3) & 7);
  }
  uint64_t word_at(int x, int y) const { return tiles_[tile_of(x, y)][word_in_tile(x, y)]; }
  enum TileState : uint8_t { kEmpty, kMixed, kQueued, kFull };
  // The tile's own storage to write to, or nullptr when it is full (every
  // claim there is already made).
  uint64_t* writable(size_t tile) {
    return state_[tile] == kQueued ? tiles_[tile] : writable_slow(tile);
  }
  uint64_t* writable_slow(size_t tile);
  // Swaps the listed tiles that have filled up for the shared full tile.
  void sweep();
  // Claim the points lo..hi (clipped to the frame) of one row or column.
  void claim_row(int y, int lo, int hi);
  void claim_column(int x, int lo, int hi);
  // The same for lo..hi inside the frame, lo <= hi, without counting a change.
  void set_row(int y, int lo, int hi);
  void set_column(int x, int lo, int hi);
  template <int Axis, int Sign>
  void claim_run(Vertex p, int64_t len);
  template <int Axis, int Sign, bool WantOccupied>
  int64_t scan_t(int x, int y, int64_t limit) const;
  template <int Axis, int LatSign>
  void scan_inward(int x, int y, int64_t skip, int64_t& side, int64_t& blocked) const;
  template <int InX, int InY, int LatX, int LatY>
  bool walk_fixed(const WalkPlan& s, const NodeProbe& nodes, std::vector<Vertex>* corners,
                  Vertex& end);
  bool walk_any(const WalkPlan& s, const NodeProbe& nodes, std::vector<Vertex>* corners,
                Vertex& end);
  template <int Axis, int Sign, bool WantOccupied>
  int64_t scan_from_outside(int x, int y, int64_t outside, int64_t limit) const;
  int64_t node_along(Vertex p, Vertex d, int64_t limit, const NodeProbe& nodes) const;
  // Whether a run whose coordinate across it is `across` lies on a node line
  // (a positive multiple of k; Lemire's test, no division).
  bool on_node_line(int across) const {
    return across > 0 && uint64_t(uint32_t(across)) * k_magic_ <= k_magic_ - 1;
  }
  // Steps of the straight run from p; at_node tells whether it ends on an
  // unrouted node.
  int64_t lateral_run(Vertex p, const WalkPlan& s, const NodeProbe& nodes, bool& at_node) const;
  int64_t inward_run(Vertex p, const WalkPlan& s, const NodeProbe& nodes, bool& at_node) const;

  // The tile table, in one mapping with huge pages (as the tiles, it is
  // read at every tile a walk enters): per tile its storage or a shared
  // tile, then per tile its TileState. Entries beyond tile_count_ are kEmpty.
  uint64_t** tiles_ = nullptr;
  uint8_t* state_ = nullptr;
  size_t tile_count_ = 0, table_capacity_ = 0, table_bytes_ = 0;
  void map_table(size_t tiles);
  void unmap_table();
  std::vector<uint32_t> used_list_;
  std::vector<uint32_t> sweep_list_;
  TilePool pool_;
  int width_ = 0, height_ = 0, tiles_y_ = 0;
  int k_ = 0;               // interval of the node lines
  uint64_t k_magic_ = 0;    // 2^64 / k rounded up, for divisibility tests
};
