#include "model/text/route_file_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "testing/route_file_reference.h"
#include "testing/test_routes.h"

namespace {

// The buffered writer's text for a route, handed over in chunks of at most
// `capacity` bytes (plus one record's slack), on a thread of their own
// with `background`.
std::string buffered(const Route& route, size_t capacity = RouteFileWriter::kDefaultCapacity,
                     bool background = false) {
  std::string text;
  RouteFileWriter writer(
      [&text](const char* data, size_t size) {
        text.append(data, size);
        return true;
      },
      capacity, background);
  writer.header();
  for (const Path& p : route.paths) writer.path(p);
  EXPECT_TRUE(writer.flush());
  return text;
}

FixedRoute hand_made_route() {
  const int32_t big = 2147483647, small = -2147483647 - 1;
  FixedRoute r;
  r.paths = {
      make_path({{2, 2}, {2, 0}}),
      make_path({{4, 4}, {5, 4}, {5, 6}}),
      make_path({{-3, 2}, {-3, -4}}),
      make_path({{big, big}, {big, 0}, {0, 0}, {small, small}}),
      make_path({{small, 1}, {small, 0}}),
      make_path({{1999999, 3}, {0, 3}, {0, 4}}),      // 999999.5: the carry to 1e+06
      make_path({{199999, 1}, {200000, 2}}),          // 99999.5 and 199999.5
      make_path({{200001, 0}, {200002, 1}, {200002, 5}}),  // ties to even
      make_path({{1500000, 3}, {1500000, 0}}),
      make_path({{7, 7}}),  // fewer than two points: an empty line
      Path(),
  };
  // A long staircase: one line record far larger than small buffers.
  Path stairs;
  for (int k = 0; k < 3000; ++k) stairs.push_back(Vertex(k / 2 * (k % 2 ? 1 : -1), k));
  r.paths.push_back(stairs);
  return r;
}

TEST(RouteFileWriterTest, HandMadePathsMatchTheStreamWriter) {
  FixedRoute r = hand_made_route();
  const std::string expected = reference::route_file(r);
  // Capacities that cut records at every kind of place.
  for (size_t capacity : {size_t(1), size_t(7), size_t(100), size_t(4096), RouteFileWriter::kDefaultCapacity})
    for (bool background : {false, true})
      EXPECT_EQ(buffered(r, capacity, background), expected) << capacity << " " << background;
  std::ostringstream through_print;
  r.print(through_print);
  EXPECT_EQ(through_print.str(), expected);
}

TEST(RouteFileWriterTest, EveryPathPrintsAsTheStreamWriterPrintedIt) {
  FixedRoute r = hand_made_route();
  for (const Path& p : r.paths) {
    std::ostringstream fast, slow;
    p.print(fast);
    reference::print_path(slow, p);
    EXPECT_EQ(fast.str(), slow.str());
  }
}

TEST(RouteFileWriterTest, RandomPathsMatchTheStreamWriter) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int32_t> any;
  std::uniform_int_distribution<int32_t> near(-3000000, 3000000);
  FixedRoute r;
  for (int i = 0; i < 2000; ++i) {
    Path p;
    int n = 2 + int(rng() % 6);
    for (int k = 0; k < n; ++k) {
      bool wide = rng() % 4 == 0;
      p.push_back(Vertex(wide ? any(rng) : near(rng), wide ? any(rng) : near(rng)));
    }
    r.paths.push_back(p);
  }
  const std::string expected = reference::route_file(r);
  EXPECT_EQ(buffered(r, 1000), expected);
  // Formatting into one buffer while the other is written.
  EXPECT_EQ(buffered(r, 1000, true), expected);
}

TEST(RouteFileWriterTest, EmptyRouteIsTheHeaderAlone) {
  FixedRoute r;
  EXPECT_EQ(buffered(r), "width 0.15\n");
}

TEST(RouteFileWriterTest, ARefusingSinkStopsTheWriter) {
  FixedRoute r = hand_made_route();
  int calls = 0;
  ByteSink refuse = [&calls](const char*, size_t) {
    ++calls;
    return false;
  };
  RouteFileWriter writer(refuse, 100);
  writer.header();
  for (const Path& p : r.paths) writer.path(p);
  EXPECT_FALSE(writer.ok());
  EXPECT_FALSE(writer.flush());
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(write_route_file(r, refuse));
}

TEST(RouteFileWriterTest, ARefusalOnTheWritingThreadStopsTheWriter) {
  FixedRoute r = hand_made_route();
  const std::string expected = reference::route_file(r);
  std::string text;
  int calls = 0;
  // Takes two chunks, then refuses: the writer learns of it one chunk late
  // and hands nothing more.
  ByteSink third_refused = [&](const char* data, size_t size) {
    if (++calls > 2) return false;
    text.append(data, size);
    return true;
  };
  RouteFileWriter writer(third_refused, 20, true);
  writer.header();
  for (int k = 0; k < 20; ++k)
    for (const Path& p : r.paths) writer.path(p);
  EXPECT_FALSE(writer.flush());
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(text, expected.substr(0, text.size()));
}

}  // namespace
