#include "rule/block_occupancy.h"

#include <gtest/gtest.h>

#include <random>

#include "rule/bitmap_occupancy.h"

namespace {

// Fills both engines with the same random points, lines and segments.
void fill_both(BlockOccupancy& fast, BitmapOccupancy& ref, int rows, int words, double density,
               std::mt19937& rng) {
  fast.reset(rows, words);
  ref.reset(rows, words);
  std::uniform_int_distribution<int> x(-3, rows + 3), y(-3, words * 32 + 3), len(0, 80);
  std::bernoulli_distribution coin(0.5);
  int claims = int(density * rows * words * 32 / 20);
  for (int c = 0; c < claims; ++c) {
    Vertex a(x(rng), y(rng));
    int l = len(rng);
    Vertex b = coin(rng) ? Vertex(a.x + (coin(rng) ? l : -l), a.y) : Vertex(a.x, a.y + (coin(rng) ? l : -l));
    fast.claim_segment(a, b);
    ref.claim_segment(a, b);
    // Full tiles are swapped for the shared one now and then, so that later
    // claims and the scans meet them.
    if (c % 64 == 63) fast.give_back_full_tiles();
  }
}

TEST(BlockOccupancy, AgreesWithTheReferenceOnPointsScansAndSegments) {
  std::mt19937 rng(7);
  const Vertex dirs[4] = {Vertex(1, 0), Vertex(-1, 0), Vertex(0, 1), Vertex(0, -1)};
  BlockOccupancy fast;
  BitmapOccupancy ref;
  // Sizes that end inside a block and a tile, reused across resets.
  const int sizes[][2] = {{13, 5}, {70, 3}, {200, 7}, {67, 2}, {150, 5}};
  for (const auto& size : sizes)
    for (double density : {0.2, 1.0, 3.0}) {
      fill_both(fast, ref, size[0], size[1], density, rng);
      const int h = size[1] * 32;
      for (int x = -2; x < size[0] + 2; ++x)
        for (int y = -2; y < h + 2; ++y) ASSERT_EQ(fast.is_free(x, y), ref.is_free(x, y)) << x << "," << y;
      std::uniform_int_distribution<int> x(-2, size[0] + 1), y(-2, h + 1), lim(0, 300);
      for (int probe = 0; probe < 4000; ++probe) {
        Vertex p(x(rng), y(rng));
        Vertex d = dirs[probe % 4];
        bool want = probe % 8 < 4;
        int64_t limit = lim(rng);
        int64_t expect = limit + 1;
        for (int64_t t = 0; t <= limit; ++t) {
          Vertex q(p.x + d.x * int(t), p.y + d.y * int(t));
          if (!ref.is_free(q.x, q.y) == want) {
            expect = t;
            break;
          }
        }
        ASSERT_EQ(fast.scan(p, d, want, limit), expect)
            << "p " << p.x << "," << p.y << " d " << d.x << "," << d.y << " want " << want;
        Vertex q(p.x + d.x * int(limit), p.y + d.y * int(limit));
        ASSERT_EQ(fast.free_after(p, q), ref.free_after(p, q))
            << "p " << p.x << "," << p.y << " to " << q.x << "," << q.y;
      }
    }
}

TEST(BlockOccupancy, ResetClearsEverythingAndReleaseForgets) {
  BlockOccupancy fast;
  fast.reset(300, 10);
  fast.claim_segment(Vertex(0, 5), Vertex(299, 5));
  fast.claim_segment(Vertex(77, 0), Vertex(77, 319));
  fast.reset(100, 20);  // a different tile layout over the same memory
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 640; ++y) ASSERT_TRUE(fast.is_free(x, y)) << x << "," << y;
  fast.release();
  EXPECT_FALSE(fast.is_free(0, 0));
  fast.reset(10, 1);
  EXPECT_TRUE(fast.is_free(9, 31));
  EXPECT_FALSE(fast.is_free(10, 0));
}

// Agreement with the reference bitmap at every point of the frame.
void expect_same_points(const BlockOccupancy& fast, const BitmapOccupancy& ref, int w, int h) {
  for (int x = -1; x <= w; ++x)
    for (int y = -1; y <= h; ++y) ASSERT_EQ(fast.is_free(x, y), ref.is_free(x, y)) << x << "," << y;
}

// Claims the 64 x 64 tile at (0, 64) row by row, in both engines.
void fill_tile(BlockOccupancy& fast, BitmapOccupancy& ref) {
  for (int y = 64; y < 128; ++y) {
    fast.claim_segment(Vertex(0, y), Vertex(63, y));
    ref.claim_segment(Vertex(0, y), Vertex(63, y));
  }
}

TEST(BlockOccupancy, ATileFillsEmptiesAndBecomesMixedAgain) {
  const int w = 130, words = 6, h = words * 32;  // 3 x 3 tiles, the last ones partial
  BlockOccupancy fast;
  BitmapOccupancy ref;
  fast.reset(w, words);
  ref.reset(w, words);
  EXPECT_EQ(fast.tiles_held(), 0u);
  EXPECT_TRUE(fast.tile_is_shared(10, 70));

  // Fills: while the rows go in the tile has storage; the sweep swaps it for
  // the shared full tile and gives the storage back.
  fill_tile(fast, ref);
  fast.claim_segment(Vertex(60, 100), Vertex(70, 100));  // spills into the next tile
  ref.claim_segment(Vertex(60, 100), Vertex(70, 100));
  EXPECT_EQ(fast.tiles_held(), 2u);
  fast.give_back_full_tiles();
  EXPECT_EQ(fast.tiles_held(), 1u);
  EXPECT_TRUE(fast.tile_is_shared(10, 70));
  EXPECT_FALSE(fast.tile_is_shared(70, 100));
  // Claims into the full tile need no storage; reads see it full.
  fast.claim_segment(Vertex(5, 60), Vertex(5, 130));
  ref.claim_segment(Vertex(5, 60), Vertex(5, 130));
  fast.claim(33, 99);
  ref.claim(33, 99);
  EXPECT_EQ(fast.tiles_held(), 3u);  // the column's tiles above and below only
  EXPECT_TRUE(fast.tile_is_shared(10, 70));
  expect_same_points(fast, ref, w, h);
  EXPECT_EQ(fast.scan(Vertex(0, 80), Vertex(1, 0), false, 200), 64);
  EXPECT_EQ(fast.scan(Vertex(20, 0), Vertex(0, 1), true, 200), 64);
  EXPECT_EQ(fast.scan(Vertex(20, 150), Vertex(0, -1), true, 200), 23);
  EXPECT_FALSE(fast.free_after(Vertex(70, 80), Vertex(40, 80)));
  EXPECT_TRUE(fast.free_after(Vertex(70, 80), Vertex(64, 80)));

  // Empties: a reset points every tile at the shared empty one again.
  fast.reset(w, words);
  ref.reset(w, words);
  EXPECT_EQ(fast.tiles_held(), 0u);
  EXPECT_TRUE(fast.tile_is_shared(10, 70));
  expect_same_points(fast, ref, w, h);

  // Mixed again: one claim gives the tile zeroed storage (the pool's reused
  // tile held all ones), and a marking walk writes and reads through it.
  fast.claim(10, 70);
  ref.claim(10, 70);
  EXPECT_EQ(fast.tiles_held(), 1u);
  EXPECT_FALSE(fast.tile_is_shared(10, 70));
  std::vector<std::vector<int>> stage(20, std::vector<int>(20, 0));
  stage[3][3] = UNROUTED;  // the node at (30, 30) with k = 10
  NodeProbe nodes{&stage, 10};
  WalkPlan plan{Vertex(30, 0), Vertex(0, 1), Vertex(1, 0), Vertex(30, 30), true};
  std::vector<Vertex> fast_corners, ref_corners;
  Vertex fast_end, ref_end;
  ASSERT_TRUE(fast.walk(plan, nodes, &fast_corners, fast_end));
  ASSERT_TRUE(ref.walk(plan, nodes, &ref_corners, ref_end));
  ASSERT_EQ(fast_corners.size(), ref_corners.size());
  for (size_t c = 0; c < fast_corners.size(); ++c) EXPECT_FALSE(fast_corners[c] != ref_corners[c]) << c;
  expect_same_points(fast, ref, w, h);
  fill_tile(fast, ref);
  fast.give_back_full_tiles();
  EXPECT_TRUE(fast.tile_is_shared(10, 70));
  expect_same_points(fast, ref, w, h);
}

}  // namespace
