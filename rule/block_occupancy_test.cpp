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

}  // namespace
