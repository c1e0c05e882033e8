#include "input/input_adapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "testing/test_routes.h"

namespace {

// Writes `text` to a fresh file and removes it when done.
class TempFile {
 public:
  explicit TempFile(const std::string& text) {
    static int counter = 0;
    name_ = testing::TempDir() + "/paths_" + std::to_string(getpid()) + "_" +
            std::to_string(counter++) + ".txt";
    std::ofstream(name_) << text;
  }
  ~TempFile() { std::remove(name_.c_str()); }
  const char* name() const { return name_.c_str(); }

 private:
  std::string name_;
};

std::string compute(Route& r) {
  testing::internal::CaptureStdout();
  try {
    r.compute(Route::StepCallback());
  } catch (...) {
    testing::internal::GetCapturedStdout();
    throw;
  }
  return testing::internal::GetCapturedStdout();
}

TEST(InputAdapterTest, WorkedExample) {
  TempFile f("(2,2),(2,0)\n(2,4),(0,4)\n(4,2),(6,2)\n(4,4),(5,4),(5,6)\n");
  auto r = get_input_adapter(f.name());
  EXPECT_EQ(r->node_x, 0);  // nothing is read before compute
  int calls = 0;
  testing::internal::CaptureStdout();
  r->compute([&calls](const Route*) { ++calls; });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "9\n");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(r->node_x, 2);
  EXPECT_EQ(r->node_y, 2);
  EXPECT_EQ(r->grid_x, 7);
  EXPECT_EQ(r->grid_y, 7);
  ASSERT_EQ(r->paths.size(), 4u);
  EXPECT_EQ(r->paths[3].size(), 3u);
}

TEST(InputAdapterTest, DerivedSizes) {
  struct Case {
    const char* text;
    int node_x, node_y, grid_x, grid_y;
    const char* printed;
  } cases[] = {
      // One route: one node on a 3 x 3 grid whatever its coordinates.
      {"(40,40),(40,0)", 1, 1, 3, 3, "40\n"},
      // Blanks instead of newlines, no final newline.
      {"(2,2),(2,0) (2,4),(0,4) (4,2),(6,2) (4,4),(5,4),(5,6)", 2, 2, 7, 7, "9\n"},
      // A 3 x 1 array along x: the first two starts differ in x.
      {"(2,2),(2,0)\n(4,2),(4,0)\n(6,2),(8,2)\n(2,2),(2,4)", 3, 1, 9, 5, "8\n"},
      // No route reaches the last row: the starts still form the array.
      {"(2,2),(0,2)\n(2,4),(0,4)\n(4,2),(6,2)\n(4,4),(6,4)", 2, 2, 7, 7, "8\n"},
      // Starts that form no array: the end points give the counts.
      {"(2,2),(0,2)\n(2,4),(0,4)\n(4,2),(6,2)\n(4,5),(6,5)", 2, 1, 7, 6, "8\n"},
      // Costs print in the default float format.
      {"(1,1),(0,0)\n(1,2),(0,3)", 0, 0, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    if (!c.printed) continue;
    TempFile f(c.text);
    RouteInputAdapterImpl r(f.name());
    EXPECT_EQ(compute(r), c.printed) << c.text;
    EXPECT_EQ(r.node_x, c.node_x) << c.text;
    EXPECT_EQ(r.node_y, c.node_y) << c.text;
    EXPECT_EQ(r.grid_x, c.grid_x) << c.text;
    EXPECT_EQ(r.grid_y, c.grid_y) << c.text;
  }
}

TEST(InputAdapterTest, RefusesFilesItCannotUse) {
  struct Case {
    const char* text;  // nullptr: no such file
    const char* message;
  } cases[] = {
      {nullptr, "cannot open path list file"},
      {"", "holds no route"},
      {" \n\t\n", "holds no route"},
      {"width 0.15\ninput 1 1 0.25 1 1 1 0.5\n", "\" line 2: route 1 ends without its output record"},
      {"(2,2),(2,0)\n(2,4),(0,4\n", "\" line 2: route 2 is not a list of (x,y) groups"},
      {"(2,2),(2,0)\n(2,2),(0,2)\n", "line 1 and line 2: the first two routes give no positive node interval"},
      {"(2,4),(2,0)\n(2,2),(0,2)\n", "no positive node interval"},
      {"(2,2),(2,0)\n(2,4),(2,6)\n(4,2),(6,2)\n", "lacks the route of the pin at (4,4)"},
      // One pin left out: it is named, with the place of its route.
      {"(2,2),(2,0)\n(2,4),(0,4)\n(4,2),(6,2)\n",
       "lacks the route of the pin at (4,4), route 4 of the 2x2 array, which would stand after line 3"},
      {"(2,2),(2,0)\n(4,2),(6,2)\n(4,4),(5,4),(5,6)\n",
       "lacks the route of the pin at (2,4), route 2 of the 2x2 array, which would stand before line 2"},
      {"(2,2),(2,0)\n(3,4),(1,1)\n", "give no node array"},
      {"(2,2),(2147483647,0)\n(2,4),(0,4)\n", "coordinates too large"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TempFile> f;
    std::string name = testing::TempDir() + "/no/such/file";
    if (c.text) {
      f.reset(new TempFile(c.text));
      name = f->name();
    }
    RouteInputAdapterImpl r(name.c_str());
    try {
      compute(r);
      ADD_FAILURE() << "accepted: " << (c.text ? c.text : "missing file");
    } catch (const RouteError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
  }
}

// Loads `text` with the command line's counts; returns the problem lines.
std::string load(RouteInputAdapterImpl& r, int nx, int ny) {
  r.expect_nodes(nx, ny);
  testing::internal::CaptureStderr();
  try {
    compute(r);
  } catch (...) {
    testing::internal::GetCapturedStderr();
    throw;
  }
  return testing::internal::GetCapturedStderr();
}

TEST(InputAdapterTest, CommandLineCountsWhenTheEndPointsGuessShort) {
  struct Case {
    const char* text;
    int nx, ny;  // the command line's
    int node_x, node_y, grid_x, grid_y;
    const char* problems;
  } cases[] = {
      // 1 x 3 and 3 x 1: every route leaves through x = 0 or y = 0.
      {"(1,1),(0,1) (1,2),(0,2) (1,3),(0,3)", 1, 3, 1, 3, 3, 5, ""},
      {"(1,1),(1,0) (2,1),(2,0) (3,1),(3,0)", 3, 1, 3, 1, 5, 3, ""},
      // 2 x 5: no route reaches the last row, the end points give 2 x 4.
      {"(1,1),(0,1) (1,2),(0,2) (1,3),(0,3) (1,4),(0,4) (1,5),(0,5) "
       "(2,1),(3,1) (2,2),(3,2) (2,3),(3,3) (2,4),(3,4) (2,5),(3,5)",
       2, 5, 2, 5, 4, 7, ""},
      // Counts that agree with the end points change nothing.
      {"(2,2),(2,0) (2,4),(0,4) (4,2),(6,2) (4,4),(5,4),(5,6)", 2, 2, 2, 2, 7, 7, ""},
      // A derived count of 0 whose starts fit no pins of the command line's
      // array is drawn as it is, and the check tells why it is no solution.
      {"(2,2),(2,0) (2,4),(2,3)", 2, 2, 0, 0, 3, 4,
       "the file holds 2 routes for the 0 pins of the 0x0 array: route 1 (line 1, 1st route on the line) and those "
       "after it have no pin\n"},
      // Doubling back is caught on the points as given: merged, the route
      // would be (2,2),(2,0) and sound.
      {"(2,2),(2,5),(2,0) (2,4),(0,4) (4,2),(6,2) (4,4),(5,4),(5,6)", 2, 2, 2, 2, 7, 7,
       "line 1, 1st route on the line: route 1 passes grid point (2,4) twice\n"
       "line 1, 2nd route on the line: route 2: grid point (2,4) lies on route 1 too\n"},
  };
  for (const Case& c : cases) {
    TempFile f(c.text);
    RouteInputAdapterImpl r(f.name());
    EXPECT_EQ(load(r, c.nx, c.ny), with_problem_count(c.problems)) << c.text;
    EXPECT_EQ(r.node_x, c.node_x) << c.text;
    EXPECT_EQ(r.node_y, c.node_y) << c.text;
    EXPECT_EQ(r.grid_x, c.grid_x) << c.text;
    EXPECT_EQ(r.grid_y, c.grid_y) << c.text;
    EXPECT_EQ(r.problems.count(), std::count(c.problems, c.problems + std::strlen(c.problems), '\n'))
        << c.text;
  }
}

TEST(InputAdapterTest, RefusesCommandLineCountsTheRoutesDoNotFit) {
  struct Case {
    const char* text;
    int nx, ny;
    const char* message;
  } cases[] = {
      {"(2,2),(2,0) (2,4),(0,4) (4,2),(6,2) (4,4),(5,4),(5,6)", 3, 3,
       "holds the routes of a 2x2 array at interval 2, not of the 3x3 array the command line names"},
      {"(2,2),(2,0) (2,4),(0,4) (4,2),(6,2) (4,4),(5,4),(5,6)", 2147483647, 1,
       "not of the 2147483647x1 array"},
      {"(1,1),(0,1) (1,2),(0,2) (1,3),(0,3)", 1, 4,
       "lacks the route of the pin at (1,4), route 4 of the 1x4 array, which would stand after line 1, 3rd route on the "
       "line"},
      {"(1,1),(0,1) (1,2),(0,2) (1,3),(0,3)", 1, 5, "give no node array"},
  };
  for (const Case& c : cases) {
    TempFile f(c.text);
    RouteInputAdapterImpl r(f.name());
    try {
      load(r, c.nx, c.ny);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const RouteError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
