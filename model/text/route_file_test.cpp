/*
 * Checks the two text forms of routes against literal text. The writing tests fill a FixedRoute,
 * print it to a string stream and compare the whole output, so a changed blank or digit fails
 * them. The reading tests feed whitespace-separated tokens to Path::read and compare the resulting
 * points, mostly through read_all. They also hold apart two kinds of failure: a refused token,
 * which leaves the stream usable, and the end of input, which fails it.
 */
#include <gtest/gtest.h>

#include "testing/test_routes.h"

#include <sstream>
#include <string>
#include <vector>

#include "model/geometry/path.h"
#include "model/geometry/route.h"

namespace {

// Only the last route has a corner, so only it has a line record: midpoint 4.5 4 of its first
// segment, corner 5 4, midpoint 5 5 of its last.
const char kWorkedExampleFile[] =
    "width 0.15\n"
    "input 2 2 0.25 2 2 2 1\n"
    "output 2 0 0.25 2 0 2 1\n"
    "input 2 4 0.25 2 4 1 4\n"
    "output 0 4 0.25 0 4 1 4\n"
    "input 4 2 0.25 4 2 5 2\n"
    "output 6 2 0.25 6 2 5 2\n"
    "input 4 4 0.25 4 4 4.5 4\n"
    "line 4.5 4 5 4 5 5\n"
    "output 5 6 0.25 5 6 5 5\n";

TEST(RouteFileTest, WorkedExample) {
  FixedRoute r;
  r.paths = {make_path({{2, 2}, {2, 0}}), make_path({{2, 4}, {0, 4}}), make_path({{4, 2}, {6, 2}}),
             make_path({{4, 4}, {5, 4}, {5, 6}})};
  std::ostringstream out;
  r.print(out);
  EXPECT_EQ(out.str(), kWorkedExampleFile);
}

TEST(RouteFileTest, RecordsOfSingleRoutes) {
  struct Case {
    Path path;
    std::string text;
  };
  // The third case rounds: 200001 + 200000 halves to 200000.5, which six digits cannot hold, so
  // 200000 is printed.
  const Case cases[] = {
      {make_path({{1, 1}, {1, 0}}), "input 1 1 0.25 1 1 1 0.5\noutput 1 0 0.25 1 0 1 0.5\n"},
      {make_path({{-3, 2}, {-3, -4}}), "input -3 2 0.25 -3 2 -3 -1\noutput -3 -4 0.25 -3 -4 -3 -1\n"},
      // Doubles keep six significant digits, switching to exponents.
      {make_path({{200001, 0}, {200000, 0}}),
       "input 200001 0 0.25 200001 0 200000 0\noutput 200000 0 0.25 200000 0 200000 0\n"},
      {make_path({{1500000, 3}, {1500000, 0}}),
       "input 1500000 3 0.25 1500000 3 1.5e+06 1.5\noutput 1500000 0 0.25 1500000 0 1.5e+06 1.5\n"},
      // Sums are formed in wide integers, not wrapped.
      {make_path({{2147483647, 1}, {2147483647, 0}}),
       "input 2147483647 1 0.25 2147483647 1 2.14748e+09 0.5\n"
       "output 2147483647 0 0.25 2147483647 0 2.14748e+09 0.5\n"},
  };
  for (const Case& c : cases) {
    FixedRoute r;
    r.paths = {c.path};
    std::ostringstream out;
    r.print(out);
    EXPECT_EQ(out.str(), "width 0.15\n" + c.text);
  }
}

TEST(RouteFileTest, EmptyRouteWritesTheHeaderOnly) {
  FixedRoute r;
  std::ostringstream out;
  r.print(out);
  EXPECT_EQ(out.str(), "width 0.15\n");
}

// Reads paths until extraction fails. A refused token still adds an entry, with no points, and
// clears all_parsed.
std::vector<Coords> read_all(const std::string& text, bool* all_parsed = nullptr) {
  std::istringstream in(text);
  std::vector<Coords> result;
  Path p;
  bool ok = true;
  for (;;) {
    bool parsed = p.read(in);
    // Tests fail() rather than eof(): a last token without a newline after it sets eof but is
    // still a route to keep.
    if (in.fail()) break;
    ok = ok && parsed;
    result.push_back(coords(p));
  }
  if (all_parsed) *all_parsed = ok;
  return result;
}

TEST(PathListTest, WorkedExampleInAnyLayout) {
  const std::vector<Coords> expected = {
      {{2, 2}, {2, 0}}, {{2, 4}, {0, 4}}, {{4, 2}, {6, 2}}, {{4, 4}, {5, 4}, {5, 6}}};
  EXPECT_EQ(read_all("(2,2),(2,0)\n(2,4),(0,4)\n(4,2),(6,2)\n(4,4),(5,4),(5,6)\n"), expected);
  EXPECT_EQ(read_all("  (2,2),(2,0) \t(2,4),(0,4)\n\n(4,2),(6,2) (4,4),(5,4),(5,6)"), expected);
}

TEST(PathListTest, TokenForms) {
  struct Case {
    const char* token;
    Coords out;
  };
  const Case cases[] = {
      {"(0,0),(0,1),(0,2),(1,2)", {{0, 0}, {0, 2}, {1, 2}}},  // collinear runs collapse
      {"(1,1),(1,0),", {{1, 1}, {1, 0}}},                      // trailing separator
      {"(-2,3);(-2,-7)", {{-2, 3}, {-2, -7}}},                 // any separator, signs
      {"(+4,5)", {{4, 5}}},
      {"(,)", {{0, 0}}},  // no digits read as 0
  };
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(read_all(c.token, &ok), std::vector<Coords>{c.out}) << c.token;
    EXPECT_TRUE(ok) << c.token;
  }
}

TEST(PathListTest, MalformedTokensAreRefusedWithoutReadingPastThem) {
  // Each is followed by a valid token that must still be read as the next
  // route: a malformed token never swallows its neighbour.
  const char* bad[] = {"width", "(1,2", "(1,2)(3", "(1", "(", "x", "(99999999999,1)", "(1,-2147483649)"};
  // "(1,2)(3" has a good first group, yet the path must stay empty: read() appends only once the
  // whole token has parsed.
  for (const char* token : bad) {
    std::istringstream in(std::string(token) + "\n(5,5),(5,0)\n");
    Path p;
    EXPECT_FALSE(p.read(in)) << token;
    EXPECT_FALSE(in.fail()) << token;
    EXPECT_TRUE(p.empty()) << token;
    EXPECT_TRUE(p.read(in)) << token;
    EXPECT_EQ(coords(p), (Coords{{5, 5}, {5, 0}})) << token;
  }
}

TEST(PathListTest, EndOfInputFailsTheStream) {
  std::istringstream in("  \n\t ");
  // Starts with points so that the last check proves read() clears the path even when no token is
  // found.
  Path p = make_path({{1, 1}, {1, 0}});
  EXPECT_FALSE(p.read(in));
  EXPECT_TRUE(in.fail());
  EXPECT_TRUE(p.empty());
}

}  // namespace
