#include "model/geometry/path.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

#include "testing/test_routes.h"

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

// Points of every kind of step: short ones in all eight directions, the
// longest short step and one past it, other slopes, a repeated point, and
// coordinates at the ends of the 32-bit range.
std::vector<Vertex> mixed_points(std::mt19937& rng) {
  const int32_t lo = INT32_MIN, hi = INT32_MAX;
  std::uniform_int_distribution<int> kind(0, 9), small(-3, 3), any(lo, hi);
  std::vector<Vertex> v{Vertex(100, 100)};
  for (int k = 0; k < 60; ++k) {
    const Vertex at = v.back();
    const int len = kind(rng) < 2 ? 8191 + small(rng) : 1 + (small(rng) + 3);
    const int dx = small(rng) % 2, dy = small(rng) % 2;
    switch (kind(rng)) {
      case 0: v.push_back(Vertex(any(rng), any(rng))); break;
      case 1: v.push_back(at); break;
      case 2: v.push_back(at + Vertex(small(rng), 2 * small(rng) + 7)); break;
      default: v.push_back(at + Vertex(dx * len, dy * len));
    }
  }
  v.push_back(Vertex(lo, hi));
  v.push_back(Vertex(hi, lo));
  return v;
}

std::vector<Vertex> points_of(const Path& p) {
  std::vector<Vertex> v;
  p.copy_to(v);
  return v;
}

bool same(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

TEST(PathStepsTest, EveryKindOfStepReadsBackAsWritten) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 50; ++trial) {
    const std::vector<Vertex> v = mixed_points(rng);
    Path p(v);
    ASSERT_TRUE(same(points_of(p), v));
    EXPECT_EQ(p.size(), v.size());
    EXPECT_FALSE(p.front() != v.front());
    EXPECT_FALSE(p.back() != v.back());
    EXPECT_FALSE(p.before_back() != v[v.size() - 2]);
    for (size_t k : {size_t(0), v.size() / 2, v.size() - 1}) EXPECT_FALSE(*p.at(k) != v[k]);
    // Dropping points one by one keeps the rest, across long steps too.
    Path q = p;
    for (size_t n = v.size(); n > 1; --n) {
      ASSERT_TRUE(q.remove());
      ASSERT_FALSE(q.back() != v[n - 2]) << n;
    }
    // Appending with merging gives what merging a plain list gives.
    Path merged;
    std::vector<Vertex> expect;
    for (const Vertex& x : v) {
      merged.append(x);
      const size_t n = expect.size();
      auto cross = [](Vertex a, Vertex b, Vertex c) {
        return __int128(int64_t(c.x) - b.x) * (int64_t(b.y) - a.y) ==
               __int128(int64_t(c.y) - b.y) * (int64_t(b.x) - a.x);
      };
      if (n >= 2 && cross(expect[n - 2], expect[n - 1], x))
        expect[n - 1] = x;
      else
        expect.push_back(x);
    }
    EXPECT_TRUE(same(points_of(merged), expect));
  }
}

TEST(PathStepsTest, MirroringInPlaceEqualsMirroringEachPoint) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 40; ++trial) {
    const std::vector<Vertex> v = mixed_points(rng);
    for (int q = 1; q < 4; ++q) {
      const bool fx = q & 1, fy = q & 2;
      const int32_t ax = 1000 + trial, ay = -7 * trial;
      std::vector<Vertex> image;
      for (const Vertex& x : v)
        image.push_back(Vertex(fx ? int32_t(uint32_t(ax) - uint32_t(x.x)) : x.x,
                               fy ? int32_t(uint32_t(ay) - uint32_t(x.y)) : x.y));
      Path p(v);
      p.mirror(fx, ax, fy, ay);
      EXPECT_TRUE(same(points_of(p), image));
      EXPECT_TRUE(p == Path(image));  // however each was stored
      EXPECT_DOUBLE_EQ(p.length(), Path(image).length());
    }
  }
}

TEST(PathStepsTest, ShortStepsTakeOneWordAndLengthsAreExact) {
  // A staircase of short steps: two bytes a step.
  std::vector<Vertex> stairs{Vertex(0, 0)};
  for (int k = 0; k < 1000; ++k) stairs.push_back(stairs.back() + (k % 2 ? Vertex(0, 1) : Vertex(294, 0)));
  const Path p(stairs);
  EXPECT_EQ(p.capacity_bytes(), 1000u * 2);
  EXPECT_EQ(p.length(), 500.0 * 295);
  // A long step, a diagonal and an odd slope are summed as before.
  const Path q = make_path({{0, 0}, {0, 100000}, {5, 100005}, {8, 100006}});
  EXPECT_DOUBLE_EQ(q.length(), 100000 + 5 * 1.4142135623730951 + 3 * 1.4142135623730951);
  EXPECT_TRUE(q != p);
  EXPECT_TRUE(Path() == Path());
}

}  // namespace
