#include "layout/gds_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "layout/layout_content.h"
#include "layout/layout_file.h"
#include "testing/test_routes.h"

namespace {

// One record of the stream: its type (with data type byte) and its data.
struct Record {
  uint16_t type;
  std::string data;
};

uint32_t be(const std::string& s, size_t at, int bytes) {
  uint32_t v = 0;
  for (int k = 0; k < bytes; ++k) v = v << 8 | uint8_t(s[at + k]);
  return v;
}

std::vector<Record> records(const std::string& bytes) {
  std::vector<Record> out;
  for (size_t at = 0; at < bytes.size();) {
    const uint32_t length = be(bytes, at, 2);
    EXPECT_GE(length, 4u);
    EXPECT_EQ(length % 2, 0u);
    if (length < 4 || at + length > bytes.size()) break;
    out.push_back({uint16_t(be(bytes, at + 2, 2)), bytes.substr(at + 4, length - 4)});
    at += length;
  }
  return out;
}

double real8(const std::string& s, size_t at) {
  const uint64_t v = uint64_t(be(s, at, 4)) << 32 | be(s, at + 4, 4);
  const double fraction = std::ldexp(double(v & ((uint64_t(1) << 56) - 1)), -56);
  return (v >> 63 ? -1 : 1) * fraction * std::pow(16.0, int((v >> 56) & 0x7f) - 64);
}

// An element: its kind (0x0800 boundary, 0x0900 path), layer, datatype and points.
struct Element {
  uint16_t kind = 0;
  int layer = -1, datatype = -1;
  int64_t width = -1;
  Coords points;  // in database units
};

std::vector<Element> elements(const std::vector<Record>& rs) {
  std::vector<Element> out;
  for (const Record& r : rs) {
    if (r.type == 0x0800 || r.type == 0x0900) {
      out.emplace_back();
      out.back().kind = r.type;
    }
    if (out.empty()) continue;
    if (r.type == 0x0d02) out.back().layer = int(be(r.data, 0, 2));
    if (r.type == 0x0e02) out.back().datatype = int(be(r.data, 0, 2));
    if (r.type == 0x0f03) out.back().width = int32_t(be(r.data, 0, 4));
    if (r.type == 0x1003)
      for (size_t at = 0; at < r.data.size(); at += 8)
        out.back().points.emplace_back(int32_t(be(r.data, at, 4)), int32_t(be(r.data, at + 4, 4)));
  }
  return out;
}

std::string gds(const Route& route, std::string* problem = nullptr) {
  std::string bytes, why;
  const bool ok = write_gds_layout(route, [&](const char* d, size_t n) { return bytes.append(d, n), true; }, why);
  if (problem) *problem = why;
  EXPECT_EQ(ok, why.empty()) << why;
  return bytes;
}

Coords scaled(const Coords& c) {
  Coords out;
  for (auto [x, y] : c) out.emplace_back(x * 1000, y * 1000);
  return out;
}

// 2 x 2 nodes at interval 2: a side route, an edge route, one with a 45°
// step, and a node without a route.
FixedRoute mixed_route() {
  FixedRoute r = worked_example_route();
  r.paths[1] = Path();
  r.paths[3] = make_path({{4, 4}, {5, 5}, {5, 6}});
  return r;
}

TEST(GdsWriterTest, LibraryCellAndUnits) {
  const std::vector<Record> rs = records(gds(mixed_route()));
  ASSERT_GE(rs.size(), 6u);
  EXPECT_EQ(rs[0].type, 0x0002);
  EXPECT_EQ(rs[1].type, 0x0102);
  EXPECT_EQ(rs[2].type, 0x0206);
  ASSERT_EQ(rs[3].type, 0x0305);
  EXPECT_NEAR(real8(rs[3].data, 0), 1e-3, 1e-18);
  EXPECT_NEAR(real8(rs[3].data, 8), 1e-9, 1e-24);
  EXPECT_EQ(rs[4].type, 0x0502);
  ASSERT_EQ(rs[5].type, 0x0606);
  EXPECT_EQ(rs[5].data, std::string("ESCAPE_2X2"));  // even already: no padding
  EXPECT_EQ(rs[rs.size() - 2].type, 0x0700);
  EXPECT_EQ(rs.back().type, 0x0400);
  FixedRoute odd = mixed_route();
  odd.set_node(1, 10);
  EXPECT_EQ(records(gds(odd))[5].data, std::string("ESCAPE_1X10\0", 12));
}

// The reals nearest the decimals 0.001 and 1e-9, which read back as
// exactly those doubles; converting doubles gives reals a unit or three
// off, read as 9.999999999999999e-10 by some.
TEST(GdsWriterTest, UnitsAreTheRealsNearestTheDecimals) {
  const std::vector<Record> rs = records(gds(mixed_route()));
  ASSERT_GE(rs.size(), 4u);
  ASSERT_EQ(rs[3].type, 0x0305);
  const std::string expected("\x3E\x41\x89\x37\x4B\xC6\xA7\xF0\x39\x44\xB8\x2F\xA0\x9B\x5A\x53", 16);
  EXPECT_EQ(rs[3].data, expected);
  EXPECT_EQ(real8(rs[3].data, 0), 0.001);
  EXPECT_EQ(real8(rs[3].data, 8), 1e-9);
}

TEST(GdsWriterTest, RoutesPinsAndOutline) {
  const FixedRoute route = mixed_route();
  const std::vector<Element> es = elements(records(gds(route)));
  ASSERT_EQ(es.size(), 3u + 4u + 1u);
  // Routes in node order, datatype by the border they end on, half a unit wide.
  const std::vector<int> types = {1, 0, 1};
  const std::vector<Coords> points = {{{2, 2}, {2, 0}}, {{4, 2}, {6, 2}}, {{4, 4}, {5, 5}, {5, 6}}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(es[k].kind, 0x0900) << k;
    EXPECT_EQ(es[k].layer, 1) << k;
    EXPECT_EQ(es[k].datatype, types[k]) << k;
    EXPECT_EQ(es[k].width, 500) << k;
    EXPECT_EQ(es[k].points, scaled(points[k])) << k;
  }
  // Pins as closed squares of 0.4 units, the unrouted one on datatype 1.
  const Coords pins = {{2, 2}, {2, 4}, {4, 2}, {4, 4}};
  for (size_t k = 0; k < 4; ++k) {
    const Element& e = es[3 + k];
    EXPECT_EQ(e.kind, 0x0800);
    EXPECT_EQ(e.layer, 2);
    EXPECT_EQ(e.datatype, k == 1 ? 1 : 0) << k;
    const int x = pins[k].first * 1000, y = pins[k].second * 1000;
    EXPECT_EQ(e.points, (Coords{{x - 200, y - 200}, {x + 200, y - 200}, {x + 200, y + 200}, {x - 200, y + 200},
                                {x - 200, y - 200}}));
  }
  EXPECT_EQ(es.back().layer, 3);
  EXPECT_EQ(es.back().points, (Coords{{0, 0}, {6000, 0}, {6000, 6000}, {0, 6000}, {0, 0}}));
}

TEST(GdsWriterTest, LongRoutesAreConsecutivePathsThatShareASegment) {
  // Staircases of 8191, 8192 and 20000 points: one, two and three paths.
  for (size_t n : {size_t(8191), size_t(8192), size_t(20000)}) {
    FixedRoute r;
    r.set_node(1, 1);
    r.grid_x = r.grid_y = 20003;
    std::vector<Vertex> stairs;
    for (size_t k = 0; k < n; ++k) stairs.emplace_back(int32_t(1 + (k + 1) / 2), int32_t(1 + k / 2));
    r.paths = {Path(stairs)};
    const std::vector<Element> es = elements(records(gds(r)));
    const size_t pieces = n <= kGdsMaxPoints ? 1 : n <= 2 * kGdsMaxPoints - 2 ? 2 : 3;
    ASSERT_EQ(es.size(), pieces + 2) << n;
    Coords joined;
    for (size_t k = 0; k < pieces; ++k) {
      EXPECT_LE(es[k].points.size(), kGdsMaxPoints);
      if (k > 0) {
        ASSERT_EQ(Coords(es[k].points.begin(), es[k].points.begin() + 2), Coords(joined.end() - 2, joined.end()));
        joined.insert(joined.end(), es[k].points.begin() + 2, es[k].points.end());
      } else {
        joined = es[k].points;
      }
    }
    EXPECT_EQ(joined, scaled(coords(r.paths[0]))) << n;
  }
}

TEST(GdsWriterTest, CoordinatesBeyondThirtyTwoBitsAreRefused) {
  const int64_t max = layout::kMaxGridCoordinate;
  FixedRoute r;
  r.set_node(1, 1);
  r.grid_x = r.grid_y = int(max + 1);  // the outline's corner is the largest that fits
  r.paths = {make_path({{2, 2}, {2, 0}})};
  std::string problem;
  EXPECT_FALSE(gds(r, &problem).empty());
  EXPECT_EQ(problem, "");
  // A loaded route far off its grid.
  r.paths = {make_path({{2, 2}, {2, int32_t(-max - 1)}})};
  gds(r, &problem);
  EXPECT_EQ(problem, "the route point (2,-2147484) does not fit: GDSII coordinates are 32-bit integers of "
                     "1/1000 grid unit, at most 2147483 grid units");
  // A grid one unit larger: refused as a whole, before anything is written.
  r.paths = {make_path({{2, 2}, {2, 0}})};
  r.grid_x = int(max + 2);
  std::string bytes;
  EXPECT_FALSE(write_layout(layout::Format::kGds, r, [&](const char* d, size_t n) { return bytes.append(d, n), true; },
                            problem));
  EXPECT_EQ(problem, "the grid 2147485x2147484 does not fit: GDSII coordinates are 32-bit integers of 1/1000 "
                     "grid unit, at most 2147483 grid units");
  EXPECT_EQ(bytes, "");
}

TEST(GdsWriterTest, StopsWhenTheSinkRefuses) {
  FixedRoute r;
  r.set_node(200, 200);
  r.grid_x = r.grid_y = 603;
  r.paths.assign(40000, make_path({{3, 3}, {3, 0}}));
  int calls = 0;
  std::string problem = "stale";
  EXPECT_FALSE(write_gds_layout(r, [&](const char*, size_t) { return ++calls, false; }, problem));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(problem, "");
}

TEST(GdsWriterTest, SameBytesEveryTime) { EXPECT_EQ(gds(mixed_route()), gds(mixed_route())); }

}  // namespace
