#include "layout/oasis_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "layout/layout_content.h"
#include "layout/oasis_records.h"
#include "testing/test_routes.h"

namespace {

std::string bytes_of(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += char(b);
  return s;
}

std::string unsigned_text(uint64_t v) {
  char buffer[16];
  return std::string(buffer, oasis::unsigned_int(buffer, v));
}
std::string signed_text(int64_t v) {
  char buffer[16];
  return std::string(buffer, oasis::signed_int(buffer, v));
}
std::string point_list_text(const Path& path, int64_t scale = 1) {
  std::vector<char> buffer(oasis::max_point_list_bytes(path.size()));
  oasis::Extent extent;
  return std::string(buffer.data(), oasis::point_list(buffer.data(), path.begin(), path.size(), scale, extent));
}

TEST(OasisRecordsTest, Integers) {
  // The format's own examples.
  EXPECT_EQ(unsigned_text(0), bytes_of({0x00}));
  EXPECT_EQ(unsigned_text(127), bytes_of({0x7f}));
  EXPECT_EQ(unsigned_text(128), bytes_of({0x80, 0x01}));
  EXPECT_EQ(unsigned_text(16383), bytes_of({0xff, 0x7f}));
  EXPECT_EQ(unsigned_text(16384), bytes_of({0x80, 0x80, 0x01}));
  EXPECT_EQ(signed_text(0), bytes_of({0x00}));
  EXPECT_EQ(signed_text(1), bytes_of({0x02}));
  EXPECT_EQ(signed_text(-1), bytes_of({0x03}));
  EXPECT_EQ(signed_text(63), bytes_of({0x7e}));
  EXPECT_EQ(signed_text(-64), bytes_of({0x81, 0x01}));
  EXPECT_EQ(signed_text(8191), bytes_of({0xfe, 0x7f}));
  // Steps across the whole 32-bit range of database units.
  EXPECT_EQ(signed_text(-4294967294LL), bytes_of({0xfd, 0xff, 0xff, 0xff, 0x1f}));
}

TEST(OasisRecordsTest, PointListTypes) {
  struct Case {
    Path path;
    std::string list;
  };
  const std::vector<Case> cases = {
      // Alternating, horizontal first: type 0, one signed integer a step.
      {make_path({{9, 9}, {0, 9}}), bytes_of({0, 1, 0x13})},
      {make_path({{5, 5}, {7, 5}, {7, 2}, {8, 2}}), bytes_of({0, 3, 4, 7, 2})},
      // Vertical first: type 1.
      {make_path({{5, 5}, {5, 6}, {3, 6}}), bytes_of({1, 2, 2, 5})},
      // A 45 degree step: type 3, direction in the low three bits
      // (east 0, north 1, west 2, south 3, NE 4, NW 5, SW 6, SE 7).
      {make_path({{2, 2}, {1, 3}, {0, 3}}), bytes_of({3, 2, 1 << 3 | 5, 1 << 3 | 2})},
      {make_path({{0, 0}, {2, 0}, {4, 0}}), bytes_of({0, 1, 8})},  // merged by append
      // Two steps the same way (points kept as given): not alternating.
      {Path(std::vector<Vertex>{{0, 0}, {2, 0}, {4, 0}}), bytes_of({3, 2, 2 << 3 | 0, 2 << 3 | 0})},
      // A step that is none of these: type 4, g-deltas of two integers.
      {make_path({{4, 2}, {6, 3}}), bytes_of({4, 1, 2 << 2 | 1, 2})},
      {make_path({{4, 2}, {1, 1}}), bytes_of({4, 1, 3 << 2 | 2 | 1, 3})},
  };
  for (const Case& c : cases) EXPECT_EQ(point_list_text(c.path), c.list) << testing::PrintToString(coords(c.path));
  // Database units: a grid step of 1 is 1000.
  EXPECT_EQ(point_list_text(make_path({{9, 9}, {0, 9}}), 1000), bytes_of({0, 1, 0xd1, 0x8c, 0x01}));
}

// The file in parts: the bytes before the first CBLOCK, the inflated
// records of every CBLOCK, the bytes after (the END record).
struct Parts {
  std::string head, records, tail;
};

uint64_t read_unsigned(const std::string& s, size_t& at) {
  uint64_t v = 0;
  for (int shift = 0;; shift += 7) {
    const uint8_t b = uint8_t(s.at(at++));
    v |= uint64_t(b & 0x7f) << shift;
    if (!(b & 0x80)) return v;
  }
}

Parts parts(const std::string& file, size_t cblocks_from) {
  Parts p;
  p.head = file.substr(0, cblocks_from);
  size_t at = cblocks_from;
  while (at < file.size() && file[at] == 34) {
    ++at;
    EXPECT_EQ(read_unsigned(file, at), 0u);  // deflate
    const uint64_t size = read_unsigned(file, at), packed = read_unsigned(file, at);
    std::string out(size, '\0');
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data() + at));
    z.avail_in = uInt(packed);
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = uInt(size);
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(z.total_out, size);
    inflateEnd(&z);
    p.records += out;
    at += packed;
  }
  p.tail = file.substr(at);
  return p;
}

std::string oasis(const Route& route, std::string* problem = nullptr) {
  std::string bytes, why;
  const bool ok = write_oasis_layout(route, [&](const char* d, size_t n) { return bytes.append(d, n), true; }, why);
  if (problem) *problem = why;
  EXPECT_EQ(ok, why.empty()) << why;
  return bytes;
}

TEST(OasisWriterTest, FramingAndModalRecords) {
  FixedRoute r = worked_example_route();
  r.paths[1] = Path();
  const std::string file = oasis(r);
  // LAYERNAME records: the name, then layer and datatype each as an
  // interval of one value (type 3).
  const std::string names = bytes_of({11, 11}) + "ROUTES_SIDE" + bytes_of({3, 1, 3, 0}) + bytes_of({11, 11}) +
                            "ROUTES_EDGE" + bytes_of({3, 1, 3, 1}) + bytes_of({11, 4}) + "PINS" +
                            bytes_of({3, 2, 3, 0}) + bytes_of({11, 13}) + "PINS_UNROUTED" + bytes_of({3, 2, 3, 1}) +
                            bytes_of({11, 7}) + "OUTLINE" + bytes_of({3, 3, 3, 0});
  const std::string start = "%SEMI-OASIS\r\n" + bytes_of({1, 3}) + "1.0" + bytes_of({0, 0xe8, 0x07}) +
                            std::string(13, '\0') + names + bytes_of({14, 10}) + "ESCAPE_2X2" + bytes_of({16});
  ASSERT_EQ(file.substr(0, start.size()), start);
  const Parts p = parts(file, start.size());
  EXPECT_EQ(p.tail, bytes_of({2, 0xfc, 0x01}) + std::string(252, '\0') + bytes_of({0}));
  EXPECT_EQ(p.tail.size(), 256u);
  const std::string records =
      // The first path sets everything: E W P X Y D L, layer 1 datatype 1,
      // half-width 250, flush ends, then its point list (vertical first,
      // one step of -2000) and its start (2000, 2000).
      bytes_of({22, 0xfb, 1, 1, 0xfa, 0x01, 5, 1, 1, 0xa1, 0x1f, 0xa0, 0x1f, 0xa0, 0x1f}) +
      // (4,2)->(6,2): datatype 0, x moves by 2000, y stays.
      bytes_of({22, 0x32, 0, 0, 1, 0xa0, 0x1f, 0xa0, 0x1f}) +
      // (4,4)->(5,4)->(5,6): datatype 1, y moves by 2000.
      bytes_of({22, 0x2a, 1, 0, 2, 0xd0, 0x0f, 0xa0, 0x1f, 0xa0, 0x1f}) +
      // Pins at (2,2) ... (4,4), squares of 400 from their lower left
      // corner, the first 2200 left of and below the last path's start.
      bytes_of({20, 0xdb, 2, 0, 0x90, 0x03, 0xb1, 0x22, 0xb1, 0x22}) +
      bytes_of({20, 0x8a, 1, 0xa0, 0x1f}) +                  // (2,4), unrouted: datatype 1
      bytes_of({20, 0x9a, 0, 0xa0, 0x1f, 0xa1, 0x1f}) +       // (4,2)
      bytes_of({20, 0x88, 0xa0, 0x1f}) +                     // (4,4)
      // The outline, 6000 a side from (0,0): layer 3, datatype 0 as before.
      bytes_of({20, 0x79, 3, 0xf0, 0x2e, 0xf0, 0x2e, 0xb1, 0x3b, 0xb1, 0x3b});
  EXPECT_EQ(testing::PrintToString(p.records), testing::PrintToString(records));
}

TEST(OasisWriterTest, BlocksHoldWholeRecords) {
  // Enough routes for several blocks; every block inflates alone and the
  // records continue across them.
  FixedRoute r;
  r.set_node(300, 300);
  r.grid_x = r.grid_y = 903;
  for (int i = 0; i < 300; ++i)
    for (int j = 0; j < 300; ++j) {
      std::vector<Vertex> stairs;
      for (int k = 0; k < 40; ++k) stairs.emplace_back(3 * (i + 1) - (k + 1) / 2, 3 * (j + 1) - k / 2);
      r.paths.push_back(Path(stairs));
    }
  const std::string file = oasis(r);
  const Parts p = parts(file, file.find(char(16)) + 1);
  EXPECT_EQ(p.tail.size(), 256u);
  EXPECT_GT(p.records.size(), 2 * (size_t(1) << 20));
  EXPECT_LT(file.size(), p.records.size() / 4);
}

TEST(OasisWriterTest, CoordinatesBeyondThirtyTwoBitsAndRefusingSinks) {
  FixedRoute r = worked_example_route();
  r.paths[2] = make_path({{4, 2}, {int32_t(layout::kMaxGridCoordinate + 1), 2}});
  std::string problem;
  oasis(r, &problem);
  EXPECT_EQ(problem, "the route point (2147484,2) does not fit: OASIS coordinates are 32-bit integers of 1/1000 "
                     "grid unit, at most 2147483 grid units");
  int calls = 0;
  EXPECT_FALSE(write_oasis_layout(worked_example_route(), [&](const char*, size_t) { return ++calls, false; }, problem));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(problem, "");
}

}  // namespace
