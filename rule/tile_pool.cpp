/*
 * Takes reuse given-back tiles first, last given first taken, and otherwise cut the newest chunk
 * in order, so memory grows only when no returned tile is waiting.
 */
#include "rule/tile_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

namespace {
constexpr size_t kTileBytes = TilePool::kTileWords * sizeof(uint64_t);
constexpr size_t kFirstChunk = size_t(64) << 10, kLargestChunk = size_t(32) << 20;
}  // namespace

uint64_t* TilePool::take() {
  uint64_t* tile;
  if (free_) {
    tile = free_;
    // Read the link before the clearing below wipes word 0.
    free_ = reinterpret_cast<uint64_t*>(tile[0]);
    std::memset(tile, 0, kTileBytes);
  } else {
    // Chunk sizes are whole multiples of 512 bytes (the first holds 128 tiles), so next_ lands
    // exactly on end_.
    if (next_ == end_) map_chunk();
    tile = next_;  // fresh pages come zeroed from the kernel
    next_ += kTileWords;
  }
  ++held_;
  assert(std::all_of(tile, tile + kTileWords, [](uint64_t w) { return w == 0; }));
  return tile;
}

void TilePool::give(uint64_t* tile) {
  tile[0] = reinterpret_cast<uint64_t>(free_);
  free_ = tile;
  --held_;
}

void TilePool::map_chunk() {
  const size_t bytes = chunks_.empty() ? kFirstChunk : std::min(kLargestChunk, chunks_.back().bytes * 2);
  void* mem = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // Thrown before any member changes, so the pool stays usable.
  if (mem == MAP_FAILED) throw std::bad_alloc();
  madvise(mem, bytes, MADV_HUGEPAGE);
  chunks_.push_back({mem, bytes});
  next_ = static_cast<uint64_t*>(mem);
  end_ = next_ + bytes / sizeof(uint64_t);
}

void TilePool::release() {
  for (const Chunk& c : chunks_) munmap(c.base, c.bytes);
  chunks_.clear();
  // The free list lives inside the unmapped tiles, so it must go too.
  next_ = end_ = free_ = nullptr;
  held_ = 0;
}
