#include "model/text/route_file_parts.h"

#include "model/geometry/loaded_length.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/text/route_file_writer.h"
#include "testing/test_routes.h"

namespace {

class RouteFilePartsTest : public testing::Test {
 protected:
  void SetUp() override { name_ = testing::TempDir() + "parts_" + std::to_string(getpid()) + ".txt"; }
  void TearDown() override { std::remove(name_.c_str()); }
  void write(const std::string& text) { std::ofstream(name_, std::ios::binary) << text; }
  std::string name_;
};

// A route file as the writer writes it: random staircases of two to eight
// points, some routes without points (blank lines), some at the file's end.
std::string written_file(std::mt19937& random, int routes) {
  FixedRoute r;
  for (int k = 0; k < routes; ++k) {
    std::vector<Vertex> points;
    if (random() % 7 != 0) {
      Vertex v(int32_t(random() % 1000), int32_t(random() % 1000) - 20);
      points.push_back(v);
      for (int n = 1 + int(random() % 7); n > 0; --n) {
        if (points.size() % 2 == 1) v.x += int32_t(random() % 9) + 1; else v.y -= int32_t(random() % 9) + 1;
        points.push_back(v);
      }
    }
    r.paths.push_back(Path(points));
  }
  std::string text;
  write_route_file(r, [&text](const char* data, size_t size) {
    text.append(data, size);
    return true;
  });
  return text;
}

// The routes of both readers, as text: points, places and blank lines.
std::string summary(const LoadedRoutes& routes) {
  std::ostringstream out;
  for (size_t k = 0; k < routes.paths.size(); ++k) {
    out << place_text(routes.places[k]) << (routes.blank[k] ? " blank" : "") << ":";
    for (const Vertex& v : routes.paths[k]) out << " " << v.x << "," << v.y;
    out << "\n";
  }
  return out.str();
}

TEST_F(RouteFilePartsTest, PartsGiveWhatTheLineByLineReaderGives) {
  std::mt19937 random(41);
  for (int trial = 0; trial < 6; ++trial) {
    const std::string text = written_file(random, 200 + trial * 50) + (trial % 2 ? "\n\n" : "");
    write(text);
    LoadedRoutes by_lines;
    std::istringstream in(text);
    read_route_file(in, by_lines);
    // Parts of a few bytes (a part without a route start), of a few routes
    // and the whole file; one thread and several.
    for (int64_t part : {int64_t(5), int64_t(300), int64_t(4000), kPartBytes})
      for (int threads : {1, 3}) {
        LoadedRoutes by_parts;
        int64_t last_done = -1;
        ASSERT_TRUE(read_written_route_file(name_, threads, by_parts,
                                            [&](int64_t done, int64_t size) {
                                              EXPECT_GE(done, last_done);
                                              EXPECT_EQ(size, int64_t(text.size()));
                                              last_done = done;
                                            },
                                            part))
            << "trial " << trial << ", parts of " << part;
        EXPECT_TRUE(by_parts.route_file);
        EXPECT_EQ(summary(by_parts), summary(by_lines)) << "trial " << trial << ", parts of " << part;
        EXPECT_EQ(last_done, int64_t(text.size()));
      }
  }
}

TEST_F(RouteFilePartsTest, WhatTheWriterWouldNotWriteIsLeftToTheLineByLineReader) {
  std::mt19937 random(43);
  const std::string text = written_file(random, 60);
  const size_t second = text.find("\ninput", 20) + 1;
  const std::string cases[] = {
      "width  0.15" + text.substr(10),                                  // a run of blanks in the header
      text.substr(0, second) + "\n" + text.substr(second).replace(text.substr(second).find('\n'), 1, "\n\n"),  // a blank line inside a route
      text.substr(0, second) + text.substr(second).replace(5, 1, "\t"), // a tab
      text.substr(0, second) + text.substr(second).replace(text.substr(second).find('\n'), 1, "\r\n"),  // CRLF
      text.substr(0, text.size() - 2) + "7\n",                          // a wrong last field
      text.substr(0, second) + "input x" + text.substr(second + 7),     // not a number
      text.substr(0, text.rfind("output")),                             // cut after a record
  };
  for (const std::string& c : cases) {
    write(c);
    LoadedRoutes routes;
    EXPECT_FALSE(read_written_route_file(name_, 2, routes, nullptr, 200)) << c.substr(0, 200);
    EXPECT_TRUE(routes.paths.empty());
    EXPECT_TRUE(routes.places.empty());
  }
  LoadedRoutes none;
  EXPECT_FALSE(read_written_route_file(name_ + ".missing", 2, none));
}

TEST(LoadedLength, TheSameDoubleAsTheRoutesLength) {
  // Lengths that a different order of sums would round differently:
  // diagonals (irrational) beside long straight runs.
  std::mt19937 random(47);
  FixedRoute r;
  for (int k = 0; k < 5000; ++k) {
    std::vector<Vertex> points = {Vertex(0, 0)};
    for (int n = 1 + int(random() % 5); n > 0; --n) {
      const int32_t d = int32_t(random() % 100000) + 1;
      points.push_back(random() % 2 ? Vertex(points.back().x + d, points.back().y + d)
                                    : Vertex(points.back().x + d, points.back().y));
    }
    r.paths.push_back(Path(points));
  }
  const double whole = r.length();
  for (int threads : {1, 2, 5}) EXPECT_EQ(loaded_length(r.paths, threads), whole) << threads << " threads";
}

}  // namespace
