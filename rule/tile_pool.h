// Storage for the mixed tiles of a sparse frame: 512-byte tiles (64 words,
// cache-line aligned) handed out and taken back, so that a tile which fills
// up gives its storage to the next tile that becomes mixed.
//
// Tiles come from chunks mapped with huge pages (the walks stride across the
// frame and would miss the TLB at almost every tile with 4 KiB pages). Chunks
// double in size up to 32 MiB, so small frames map little address space.
// Chunks stay mapped until release(): the peak resident size is the peak
// number of tiles held at once.
//
// Invariants: a taken tile is all zero; a given-back tile is on the free
// list (its first word links the list) until taken again.
// Cost: take and give O(1), plus 512 bytes of clearing for a reused tile.
// Not thread safe: one pool per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TilePool {
 public:
  static constexpr size_t kTileWords = 64;

  TilePool() = default;
  ~TilePool() { release(); }
  TilePool(const TilePool&) = delete;
  TilePool& operator=(const TilePool&) = delete;

  // A zeroed tile; throws std::bad_alloc when no memory can be mapped.
  uint64_t* take();
  void give(uint64_t* tile);
  // Unmaps every chunk; tiles taken before are invalid afterwards.
  void release();

  // Tiles held now.
  size_t held() const { return held_; }

 private:
  struct Chunk {
    void* base;
    size_t bytes;
  };
  void map_chunk();

  std::vector<Chunk> chunks_;
  uint64_t* next_ = nullptr;  // next never-used tile of the last chunk
  uint64_t* end_ = nullptr;
  uint64_t* free_ = nullptr;  // given-back tiles, linked through word 0
  size_t held_ = 0;
};
