#include "model/path.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "model/test_routes.h"

namespace {

TEST(VertexTest, ComponentwiseArithmeticAndInequality) {
  Vertex a(3, -2), b(1, 5);
  EXPECT_EQ((a + b).x, 4);
  EXPECT_EQ((a + b).y, 3);
  EXPECT_EQ((a - b).x, 2);
  EXPECT_EQ((a - b).y, -7);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(Vertex(3, 0) != Vertex(3, 1));
  EXPECT_FALSE(Vertex(3, 1) != Vertex(3, 1));
}

TEST(PathAppendTest, MergesCollinearPoints) {
  struct Case {
    std::initializer_list<Vertex> in;
    Coords out;
  };
  const Case cases[] = {
      {{{0, 0}, {0, 1}, {0, 2}, {0, 3}}, {{0, 0}, {0, 3}}},
      {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}}, {{0, 0}, {0, 3}, {1, 3}}},
      {{{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}},
      {{{0, 0}, {0, 0}, {2, 5}}, {{0, 0}, {2, 5}}},       // equal last two: anything replaces
      {{{0, 0}, {0, 3}, {0, 1}}, {{0, 0}, {0, 1}}},       // a point behind moves the end back
      {{{0, 0}, {1, 1}, {2, 2}, {2, 3}}, {{0, 0}, {2, 2}, {2, 3}}},  // diagonal runs merge
      {{{4, 4}, {5, 4}, {5, 6}, {5, 6}}, {{4, 4}, {5, 4}, {5, 6}}},  // repeated end changes nothing
  };
  for (const Case& c : cases) EXPECT_EQ(coords(make_path(c.in)), c.out);
}

TEST(PathAppendTest, ProductsDoNotOverflowOnLargeGrids) {
  // On a 105,777-point grid the cross products exceed 32 bits; a wrapped
  // product must not merge a point that is off the line.
  Path p = make_path({{0, 0}, {100000, 100000}});
  p.append(Vertex(100000, 100000 + 42950));  // off the diagonal
  EXPECT_EQ(p.size(), 3u);
  Path q = make_path({{0, 0}, {70000, 0}, {70000, 70000}});
  q.append(Vertex(0, 70000 + 61360));
  EXPECT_EQ(q.size(), 4u);
}

TEST(PathAppendTest, ExtremeCoordinatesNeitherOverflowNorMerge) {
  // Differences of 32-bit coordinates reach 33 bits and their products 66;
  // the sanitizer build turns any signed overflow here into a failure.
  const int32_t lo = INT32_MIN, hi = INT32_MAX;
  struct Case {
    std::initializer_list<Vertex> in;
    Coords out;
  };
  const Case cases[] = {
      {{{2, 2}, {2, -2147483647}, {2, 0}}, {{2, 2}, {2, 0}}},  // doubles back on one line
      {{{lo, lo}, {hi, hi}, {lo, hi}}, {{lo, lo}, {hi, hi}, {lo, hi}}},
      {{{lo, lo}, {hi, hi}, {lo, lo}}, {{lo, lo}, {lo, lo}}},
      {{{hi, 0}, {lo, 0}, {hi, 1}}, {{hi, 0}, {lo, 0}, {hi, 1}}},
      {{{0, lo}, {0, hi}, {0, lo}}, {{0, lo}, {0, lo}}},
  };
  for (const Case& c : cases) EXPECT_EQ(coords(make_path(c.in)), c.out);
  EXPECT_DOUBLE_EQ(make_path({{lo, lo}, {hi, hi}}).length(), 4294967295.0 * 1.4142135623730951);
  Path far = make_path({{hi, 0}, {hi, 1}});
  EXPECT_TRUE(far.append(5));
  EXPECT_EQ(far.size(), 3u);
}

TEST(PathAppendTest, AppendDistanceFollowsLastSegment) {
  Path v = make_path({{0, 0}, {0, 2}});
  EXPECT_TRUE(v.append(3));
  EXPECT_EQ(coords(v), (Coords{{0, 0}, {0, 2}, {0, 5}}));
  Path h = make_path({{0, 0}, {2, 0}});
  EXPECT_TRUE(h.append(3));
  EXPECT_EQ(coords(h), (Coords{{0, 0}, {2, 0}, {5, 0}}));
  Path one = make_path({{1, 1}});
  EXPECT_FALSE(one.append(3));
  EXPECT_EQ(one.size(), 1u);
}

TEST(PathTest, RemoveAndLength) {
  Path empty;
  EXPECT_FALSE(empty.remove());
  EXPECT_EQ(empty.length(), 0.0);
  Path p = make_path({{0, 0}, {0, 3}, {1, 3}});
  EXPECT_EQ(p.length(), 4.0);
  EXPECT_TRUE(p.remove());
  EXPECT_EQ(coords(p), (Coords{{0, 0}, {0, 3}}));
  EXPECT_DOUBLE_EQ(make_path({{0, 0}, {2, 2}}).length(), 2.8284271247461903);
  EXPECT_EQ(make_path({{3, 3}}).length(), 0.0);
}

}  // namespace
