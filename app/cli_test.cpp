// The command line, run against the built program: every row gives the
// arguments, the exit status and what standard output and standard error
// must hold.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef ESCAPE_MAIN
#error "ESCAPE_MAIN must name the built program"
#endif

namespace {

struct Result {
  int status;
  std::string out, err;
};

std::string slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class CliTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::TempDir() + "cli_" + std::to_string(getpid());
    std::system(("rm -rf " + dir_ + " && mkdir -p " + dir_).c_str());
    write("example.txt", "(2,2),(2,0)\n(2,4),(0,4)\n(4,2),(6,2)\n(4,4),(5,4),(5,6)\n");
    write("empty.txt", "");
    write("garbage.txt", "\x01\x02 hello (((((\n");
    write("one.txt", "(2,2),(2,0)\n");
    write("one_sound.txt", "(1,1),(1,0)\n");
    // One fixture per kind of problem a loaded solution can have (the worked
    // example with one route changed).
    const std::string rest = "(2,4),(0,4)\n(4,2),(6,2)\n(4,4),(5,4),(5,6)\n";
    write("overlap.txt", "(2,2),(2,0)\n(2,4),(1,3),(1,2),(2,1),(3,0)\n" + rest.substr(12));
    write("doubles_back.txt", "(2,2),(2,5),(2,0)\n" + rest);
    write("ends_inside.txt", "(2,2),(2,1)\n" + rest);
    write("negative.txt", "(2,2),(2,-1)\n" + rest);
    write("angle.txt", "(2,2),(3,0)\n" + rest);
    write("one_point.txt", "(2,2)\n" + rest);
    write("letters.txt", "(2,2),(2,zz)\n" + rest);
    write("third_number.txt", "(2,2),(2,0,7)\n" + rest);
    write("half.txt", "(2,2),(2.5,0)\n" + rest);
    write("missing_route.txt", "(2,2),(2,0)\n(4,2),(6,2)\n(4,4),(5,4),(5,6)\n");
    write("extra_route.txt", "(2,2),(2,0)\n(2,4),(0,4)\n(4,2),(6,2)\n(4,4),(5,4),(5,6)\n(4,4),(6,4)\n");
    write("extreme.txt", "(2,2),(2,-2147483647),(2,0)\n" + rest);
    write("not_its_pin.txt", "(2,2),(2,0)\n(2,4),(0,4)\n(4,3),(6,3)\n(4,4),(5,4),(5,6)\n");
    std::string thirteen;
    for (int j = 1; j <= 13; ++j) thirteen += "(1," + std::to_string(j) + ")\n";
    write("thirteen_points.txt", thirteen);
    // A 1 x 2 array at interval 200,000,000: routes of 4e8 grid points.
    write("long_routes.txt",
          "(200000000,200000000),(400000000,200000000)\n"
          "(200000000,400000000),(200000000,600000000)\n");
    write("same_start.txt", "(2,2),(2,0)\n(2,2),(0,2)\n(4,2),(6,2)\n(4,4),(4,6)\n");
    write("crossing.txt", "(2,2),(1,3),(0,3)\n(2,4),(2,3),(1,2),(1,0)\n(4,2),(6,2)\n(4,4),(5,4),(5,6)\n");
    write("line_six.txt", "(2,2),(2,0)\n\n(2,4),(0,4) (4,2),(6,2)\n(4,4),(5,4),(5,6)\n(9,9),(9,0)\n(1,1) (4,4),(5,4\n");
    write("example_routes.txt",
          "width 0.15\ninput 2 2 0.25 2 2 2 1\noutput 2 0 0.25 2 0 2 1\n"
          "input 2 4 0.25 2 4 1 4\noutput 0 4 0.25 0 4 1 4\n"
          "input 4 2 0.25 4 2 5 2\noutput 6 2 0.25 6 2 5 2\n"
          "input 4 4 0.25 4 4 4.5 4\nline 4.5 4 5 4 5 5\noutput 5 6 0.25 5 6 5 5\n");
    write("damaged_routes.txt", "width 0.15\ninput 2 2 0.25 2 2 2 1\noutput 2 0 0.25 2 0 2 1\ninput 2 4\n");
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  // Runs the program in the fixture directory without a display.
  Result run(const std::string& args) { return run_in("-u DISPLAY", args); }
  // Runs the program with `env` arguments that set the display.
  Result run_in(const std::string& env, const std::string& args) {
    std::string cmd = "cd " + dir_ + " && env -u WAYLAND_DISPLAY " + env + " " ESCAPE_MAIN " " +
                      args + " >out.txt 2>err.txt </dev/null";
    int raw = std::system(cmd.c_str());
    Result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(path("out.txt")), slurp(path("err.txt"))};
    return r;
  }

  std::string dir_;
};

struct Row {
  const char* args;
  int status;
  const char* out;  // exact standard output, or nullptr to skip
  const char* err;  // a text standard error must contain ("" = must be empty)
  const char* out_has = nullptr;  // a text standard output must contain
  const char* out_lacks = nullptr;  // a text standard output must not contain
};

const char kSizeMessage[] = "Please input the size. See ./main -h for more help.\n";
const char kUnrouted[] = "the solution leaves pins without a valid route\n";

// Whether a loaded solution's standard error closes its problem lines with
// their number ("3 problems"), just before the verdict.
bool counted_problems(const std::string& err) {
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);)
    if (line.find("were not checked") == std::string::npos) lines.push_back(line);
  if (lines.size() < 3) return false;
  const size_t n = lines.size() - 2;
  return lines[n] == std::to_string(n) + (n == 1 ? " problem" : " problems");
}

const Row kRows[] = {
    {"", 0, kSizeMessage, ""},
    {"-x 0 -y 0", 0, kSizeMessage, ""},
    {"-h -x 5 -a flow", 0, nullptr, ""},
    {"-h --bogus", 1, "", "unrecognised option '--bogus'"},
    {"-x abc", 1, "", "the argument ('abc') for option '--node-num' is invalid"},
    {"-x 5 -y", 1, "", "the required argument for option '--node-num2' is missing"},
    {"-x 99999999999", 1, "", "for option '--node-num' is invalid"},
    {"-x -3", 1, "", "node counts must be at least 1, got -3 by -3\n"},
    {"-x 4 -y -1", 1, "", "node counts must be at least 1, got 4 by -1\n"},
    {"-x 5 -y 0 --img-size 0", 1, "", "--img-size must be at least 1, got 0\n"},
    {"-x 5 --img-size -20", 1, "", "--img-size must be at least 1, got -20\n"},
    {"-x 5 --win-size 0", 1, "", "--win-size must be at least 1, got 0\n"},
    {"-x 5 --win-size -1", 1, "", "--win-size must be at least 1, got -1\n"},
    {"-x 5 -d -1", 1, "", "--delay must be 0 or more, got -1\n"},
    {"-x 3 -a Flow", 255, "", "Backend Flow not recognoized!\n"},
    {"-x 3 -a RULE", 255, "", "Backend RULE not recognoized!\n"},
    {"-x 3 -a nonsense", 255, "", "Backend nonsense not recognoized!\n"},
    // The input option takes precedence over the algorithm name.
    {"-x 2 -i example.txt -a nonsense --no-window", 0, "9\n\n", ""},
    {"-x 2 -i example.txt", 0, "9\n\rPaused, cost = 9.000000\n",
     "no display available: windows are not shown\n"},
    {"-x 2 -i example.txt --show-step --no-window", 0, "9\n\n", ""},
    {"-x 2 -i missing.txt --no-window", 2, "\n", "cannot open path list file \"missing.txt\"\n"},
    {"-x 2 -i empty.txt --no-window", 2, "\n", "path list file \"empty.txt\" holds no route\n"},
    {"-x 2 -i garbage.txt --no-window", 2, "\n", "route 1 is not a list of (x,y) groups\n"},
    {"-x 1 -i one_sound.txt --no-window", 0, "1\n\n", ""},
    {"-x 2 -i same_start.txt --no-window", 2, "\n", "the first two routes give no positive node interval\n"},
    // Outputs that cannot be made are refused before anything is solved or
    // read: nothing on standard output.
    {"-x 2 -i example.txt -o nodir/a.png -p nodir/r.txt --no-window", 2, "",
     "cannot write image file nodir/a.png: No such file or directory\n"
     "cannot write route file nodir/r.txt: No such file or directory\n"},
    {"-x 2 -i example.txt -o a.unknownext --no-window", 2, "",
     "cannot write image file a.unknownext (unwritable path or unknown image format)\n"},
    {"-x 2 -i example.txt -p nodir/r.txt --no-window", 2, "",
     "cannot write route file nodir/r.txt: No such file or directory\n"},
    {"-x 2 -p . --no-window", 2, "", "cannot write route file .: Is a directory\n"},
    {"-x 300 -o pic.bmpx --no-window", 2, "", "cannot write image file pic.bmpx (unwritable path or unknown image format)\n"},
    {"-x 3 -p example.txt/r.txt --no-window", 2, "", "cannot write route file example.txt/r.txt: Not a directory\n"},
    {"-x 3 -p \"\" -o \"\" --no-window", 2, "",
     "cannot write image file  (unwritable path or unknown image format)\ncannot write route file : No such file or "
     "directory\n"},
    // Outputs that are one file, or the path list file read, are refused.
    {"-x 3 -o same.png -p same.png --no-window", 1, "",
     "image file same.png and route file same.png are the same file\n"},
    {"-x 2 -i example.txt -p example.txt --no-window", 1, "",
     "route file example.txt would overwrite the path list file example.txt\n"},
    {"-x 2 -i example.txt -o ./example.txt --no-window", 1, "",
     "image file ./example.txt would overwrite the path list file example.txt\n"},
    // Raster pictures that cannot be made are refused before solving too.
    {"-x 1 -y 600 -o big.png --no-window", 2, "",
     "cannot make an image for big.png: the image of 2000x601000 pixels exceeds the limit of "
     "2^30 (1073741824) pixels; use a smaller --img-size\n"},
    {"-x 30 --img-size 100000 -o big.png -p r.txt --no-window", 2, "",
     "cannot make an image for big.png: the image of 100000x100000 pixels exceeds the limit of "
     "2^30 (1073741824) pixels; use a smaller --img-size\n"},
    {"-x 3000 -y 1 --img-size 1 -o small.png --no-window", 2, "",
     "cannot make an image for small.png: the image would be 0 pixels high; use a larger "
     "--img-size\n"},
    // A window that would be 0 pixels wide is refused in a line of its own.
    {"-x 1 -y 1300", 0, nullptr,
     "cannot show the window: the window would be 0 pixels wide; use a larger --win-size\n"},
    // Stray arguments and negative counts.
    {"-x 3 foo.png", 1, "", "unexpected argument foo.png\n"},
    {"-x 3 -- -y 4", 1, "", "unexpected argument -y\n"},
    {"-h extra", 1, "", "unexpected argument extra\n"},
    {"-x -5 -y 5", 1, "", "node counts must be at least 1, got -5 by 5\n"},
    {"-x 2147483647 -y -2147483647", 1, "",
     "node counts must be at least 1, got 2147483647 by -2147483647\n"},
    {"-x 0 -y -1", 1, "", "node counts must be at least 1, got -1 by -1\n"},
    // A loaded solution is checked: each problem gets a line, the outputs
    // are still written, and the run ends with status 3.
    {"-x 1 -i one.txt -p r.txt --no-window", 3, "2\n\n", "route 1 starts at (2,2), not at its pin (1,1)\n"},
    {"-x 2 -i overlap.txt -p r.txt --no-window", 3, "12.2426\n\n", "route 2: grid point (2,1) lies on route 1 too\n"},
    {"-x 2 -i doubles_back.txt --no-window", 3, "9\n\n", "route 1 passes grid point (2,4) twice\n"},
    {"-x 2 -i ends_inside.txt --no-window", 3, "8\n\n",
     "route 1 ends at (2,1), inside the grid, not on its border\n"},
    {"-x 2 -i negative.txt --no-window", 3, "10\n\n", "route 1 leaves the 7x7 grid at (2,-1)\n"},
    {"-x 2 -i angle.txt --no-window", 3, nullptr,
     "route 1: the step from (2,2) to (3,0) is neither straight nor at 45 degrees\n"},
    {"-x 2 -i one_point.txt --no-window", 3, "7\n\n", "route 1 has a single point; a route needs two or more\n"},
    // Groups that do not read exactly are refused before any output: the
    // outputs would hold other points than the file.
    {"-x 2 -i letters.txt -p r.txt --no-window", 2, "\n",
     "path list file \"letters.txt\" line 1: route 1: group 2 \"(2,zz)\" is not (x,y) with two whole numbers\n"},
    {"-x 2 -i third_number.txt --no-window", 2, "\n",
     "path list file \"third_number.txt\" line 1: route 1: group 2 \"(2,0,7)\" is not (x,y) with two whole "
     "numbers\n"},
    // A route left out or one too many: named with its place in the file.
    {"-i missing_route.txt --no-window", 2, "\n",
     "path list file \"missing_route.txt\" lacks the route of the pin at (2,4), route 2 of the 2x2 array, which "
     "would stand before line 2\n"},
    {"-i extra_route.txt --no-window", 3, "11\n\n",
     "the file holds 5 routes for the 4 pins of the 2x2 array: route 5 (line 5) has no pin\n"},
    {"-x 2 -i half.txt -p r.txt --no-window", 2, "\n",
     "path list file \"half.txt\" line 1: route 1: group 2 \"(2.5,0)\" is not (x,y) with two whole numbers\n"},
    {"-x 2 -i extreme.txt -o e.png -p r.txt --no-window", 3, "9\n\n",
     "route 1 leaves the 7x7 grid at (2,-2147483647)\n"},
    {"-x 2 -i not_its_pin.txt --no-window", 3, "9\n\n", "route 3 starts at (4,3), not at its pin (4,2)\n"},
    {"-x 1 -y 13 -i thirteen_points.txt --no-window", 3, "0\n\n",
     "\nline 13: route 13 has a single point; a route needs two or more\n13 problems\n"},
    // A grid too large for the rows of even one band: the routes are checked
    // one by one, the run says what was not checked and ends with status 4.
    {"-x 1 -y 2 -i long_routes.txt --no-window", 4, "4e+08\n\n",
     "the routes on the grid of 400000001x600000001 points cannot be compared for shared grid points "
     "in the memory available; shared grid points and crossing steps were not checked\n"
     "the solution was not fully checked\n"},
    // The command line's counts name the array when the end points guess short.
    {"-x 3 -i example.txt --no-window", 2, "\n",
     "path list file \"example.txt\" holds the routes of a 2x2 array at interval 2, not of the 3x3 "
     "array the command line names\n"},
    // Thin arrays past the interval table: the flow search starts from an
    // interval known to be feasible instead of half the longer side.
    {"-a flow -x 1 -y 1001 --no-window", 0, nullptr, "", "Found grid size 3x1003.\n", "Check"},
    {"-a decircle -x 1002 -y 2 --no-window", 0, nullptr, "", "Found grid size 1004x4.\n", "Check"},
    // A single count makes a square array.
    {"-x 5 --no-window", 0, nullptr, "", "Finished, node_x = 5, node_y = 5, "},
    {"-y 3 --no-window", 0, nullptr, "", "Finished, node_x = 3, node_y = 3, cost = 21, interval = 2"},
    {"-x 3 -a flow --no-window", 0, nullptr, "", "Finished, cost = 21.000000\n\n"},
    {"-x 3 -a decircle --no-window", 0, nullptr, "", "Using decircle backend to compute.\n"},
    // Steps are displayed (here: their cost lines) even without the final
    // window; one line tells that no window can be shown.
    {"-x 3 --show-step --no-window", 0,
     "Using rule-based backend to compute.\nFound grid size: 8x8\n\r1/4 done\r2/4 done\r3/4 done"
     "\r4/4 done\rPaused, cost = 8.000000\rPaused, cost = 19.000000\rPaused, cost = 21.000000"
     "\rFinished, node_x = 3, node_y = 3, cost = 21, interval = 2, nodesum = 20\n\n",
     "no display available: windows are not shown\n"},
    // Beyond the table: the rule backend searches.
    {"-x 1001 -y 3 --no-window", 0, nullptr, "", "Checking 2 2004x8... True\n"},
    // Sizes that cannot fit are refused before anything is allocated.
    {"-x 2147483647 --no-window", 2, nullptr, "beyond the coordinate range", "Using rule-based"},
    {"-x 100000 --no-window", 2, nullptr, "beyond the coordinate range", "Using rule-based"},
    {"-x 1 -y 2147483647 --no-window", 2, nullptr, "beyond the coordinate range", "Using rule-based"},
    {"-x 2147483647 -y 2 --no-window", 2, nullptr, "beyond the coordinate range", "Using rule-based"},
    {"-x 2 -y 1000000000 --no-window", 2, nullptr, "GiB for its routes, more than", "Using rule-based"},
    {"-x 2147483647 -y 1 -i example.txt --no-window", 2, "\n", "not of the 2147483647x1 array"},
    {"-x 2147483647 -a flow --no-window", 2, nullptr, "is too large", "Using network flow"},
    {"-x 700 -a decircle --no-window", 2, nullptr, "is too large", "Using decircle"},

    // Loaded solutions: crossings, route files, counts from the file, lines named.
    {"-x 2 -i crossing.txt --no-window", 3, "11.8284\n\n",
     "line 1 and line 2: routes 1 and 2 cross between (1,2) and (2,3)\n"},
    {"-i crossing.txt --no-window", 3, "11.8284\n\n",
     "line 1 and line 2: routes 1 and 2 cross between (1,2) and (2,3)\n"},
    {"-i example.txt --no-window", 0, "9\n\n", ""},
    {"-i example.txt --show-step --no-window", 0, "9\n\n", ""},
    {"-i example_routes.txt --no-window", 0, "9\n\n", ""},
    {"-x 2 -i example_routes.txt --no-window", 0, "9\n\n", ""},
    {"-x 3 -i example_routes.txt --no-window", 2, "\n",
     "route file \"example_routes.txt\" holds the routes of a 2x2 array at interval 2, not of the 3x3 array"},
    {"-i garbage.txt --no-window", 2, "\n",
     "path list file \"garbage.txt\" line 1, 1st route on the line: route 1 is not a list of (x,y) groups\n"},
    {"-i line_six.txt --no-window", 2, "\n",
     "path list file \"line_six.txt\" line 6, 2nd route on the line: route 7 is not a list of (x,y) groups\n"},
    {"-i damaged_routes.txt --no-window", 2, "\n",
     "route file \"damaged_routes.txt\" line 4: route 2: an input record has 7 numbers\n"},
    {"-i missing.txt --no-window", 2, "\n", "cannot open path list file \"missing.txt\"\n"},
    {"-x 2 -i overlap.txt --no-window", 3, nullptr, "line 2: route 2: grid point (2,1) lies on route 1 too\n"},
    {"-x -1 -i example.txt --no-window", 1, "", "node counts must be at least 1, got -1 by -1\n"},
    {"-y 2 -i example.txt --no-window", 0, "9\n\n", ""},
};

TEST_F(CliTest, Table) {
  for (const Row& row : kRows) {
    Result r = run(row.args);
    EXPECT_EQ(r.status, row.status) << row.args;
    if (row.out) {
      EXPECT_EQ(r.out, row.out) << row.args;
    }
    if (row.out_has) {
      EXPECT_NE(r.out.find(row.out_has), std::string::npos) << row.args << "\nstdout: " << r.out;
    }
    if (row.out_lacks) {
      EXPECT_EQ(r.out.find(row.out_lacks), std::string::npos) << row.args << "\nstdout: " << r.out;
    }
    if (row.err[0] == '\0') {
      EXPECT_EQ(r.err, "") << row.args;
    } else {
      EXPECT_NE(r.err.find(row.err), std::string::npos) << row.args << "\nstderr: " << r.err;
    }
    // One line per failure (two outputs can fail in one run); a loaded
    // solution's problems one line each, then their number and the
    // verdict; a solve's at most ten lines, a count and the verdict.
    if (row.status == 3) {
      EXPECT_EQ(r.err.substr(r.err.size() - std::min(r.err.size(), sizeof kUnrouted - 1)), kUnrouted)
          << row.args;
      if (std::string(row.args).find("-i ") != std::string::npos) {
        EXPECT_TRUE(counted_problems(r.err)) << row.args << "\nstderr: " << r.err;
      } else {
        EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 12) << row.args;
      }
    } else if (row.status != 0) {
      EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 2) << row.args;
    }
  }
}

TEST_F(CliTest, HelpListsTheOptionsInOrder) {
  Result r = run("-h");
  EXPECT_EQ(r.status, 0);
  const char* in_order[] = {"Options:", "-h [ --help ]", "display this help and exit",
                            "-x [ --node-num ] arg (=0)", "-y [ --node-num2 ] arg (=0)",
                            "-a [ --algo ] arg (=rule)", "available: rule, flow, decircle",
                            "-p [ --save-path ] arg", "-i [ --input ] arg", "-o [ --img-path ] arg",
                            "--img-size arg (=2000)", "--win-size arg (=650)", "--no-window",
                            "--show-step", "-d [ --delay ] arg (=1)", "delay between two steps"};
  size_t at = 0;
  for (const char* text : in_order) {
    size_t found = r.out.find(text, at);
    ASSERT_NE(found, std::string::npos) << text;
    at = found;
  }
  EXPECT_EQ(r.out.substr(r.out.size() - 2), "\n\n");
}

// The route file `text` of a 5 x 5 array (13 x 13 grid) with the end of
// routes that leave through the right border (x = 12) moved one point out,
// to x = 13: every such route, or only the first. Edits the output record
// and the midpoint of the last segment in the record before it. Returns the
// lines the check must give for them.
std::string plant_ends_past_the_border(std::string& text, bool every_route) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  std::string named;
  int64_t route = 0, input_line = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words_in(line);
    std::vector<std::string> w;
    for (std::string word; words_in >> word;) w.push_back(word);
    if (!w.empty() && w[0] == "input") {
      ++route;
      input_line = int64_t(lines.size()) + 1;
    }
    if (w.size() == 8 && w[0] == "output" && w[1] == "12" && (every_route || named.empty())) {
      std::istringstream prev_in(lines.back());
      std::vector<std::string> prev;
      for (std::string word; prev_in >> word;) prev.push_back(word);
      const double from = 2 * std::stod(prev[prev.size() - 2]) - 12;
      char mid[32];
      std::snprintf(mid, sizeof mid, "%g", (from + 13) / 2);
      prev[prev.size() - 2] = mid;
      lines.back().clear();
      for (const std::string& word : prev) lines.back() += (lines.back().empty() ? "" : " ") + word;
      line = "output 13 " + w[2] + " 0.25 13 " + w[2] + " " + mid + " " + w[2];
      named += "line " + std::to_string(input_line) + ": route " + std::to_string(route) +
               " leaves the 13x13 grid at (13," + w[2] + ")\n";
    }
    lines.push_back(line);
  }
  text.clear();
  for (const std::string& line : lines) text += line + "\n";
  return named;
}

// A solution whose routes end past the border is refused, each such route
// named and no other blamed.
TEST_F(CliTest, RoutesEndingPastTheBorderAreNamed) {
  ASSERT_EQ(run("-x 5 -y 5 -p r5.txt --no-window").status, 0);
  for (bool every_route : {false, true}) {
    std::string text = slurp(path("r5.txt"));
    const std::string named = plant_ends_past_the_border(text, every_route);
    write("planted.txt", text);
    Result r = run("-i planted.txt --no-window");
    EXPECT_EQ(r.status, 3) << every_route;
    const auto n = std::count(named.begin(), named.end(), '\n');
    EXPECT_EQ(n, every_route ? 7 : 1);
    EXPECT_EQ(r.err, named + std::to_string(n) + (n == 1 ? " problem\n" : " problems\n") + kUnrouted);
  }
}

// Every problem of a loaded solution is named, however many there are.
TEST_F(CliTest, HundredsOfProblemsAreNamedInFull) {
  // 1 x 934: single points but routes 400 and 401, which cross.
  std::string text, named;
  for (int j = 1; j <= 934; ++j) {
    if (j == 400 || j == 401) {
      text += "(1," + std::to_string(j) + "),(0," + std::to_string(801 - j) + ")\n";
      continue;
    }
    text += "(1," + std::to_string(j) + ")\n";
    named += "line " + std::to_string(j) + ": route " + std::to_string(j) +
             " has a single point; a route needs two or more\n";
  }
  write("many.txt", text);
  Result r = run("-x 1 -y 934 -i many.txt --no-window");
  EXPECT_EQ(r.status, 3);
  const std::string crossing = "line 400 and line 401: routes 400 and 401 cross between ";
  ASSERT_EQ(r.err.substr(0, named.size()), named);
  const std::string rest = r.err.substr(named.size());
  EXPECT_EQ(rest.substr(0, crossing.size()), crossing) << rest;
  EXPECT_EQ(std::count(rest.begin(), rest.end(), '\n'), 3) << rest;
  EXPECT_NE(rest.find("\n933 problems\n" + std::string(kUnrouted)), std::string::npos) << rest;
}

TEST_F(CliTest, WorkedExampleWritesTheRouteFileAndThePicture) {
  Result r = run("-x 2 -i example.txt -o out.png -p routes.txt --no-window");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "9\n\n");
  EXPECT_EQ(slurp(path("routes.txt")),
            "width 0.15\ninput 2 2 0.25 2 2 2 1\noutput 2 0 0.25 2 0 2 1\n"
            "input 2 4 0.25 2 4 1 4\noutput 0 4 0.25 0 4 1 4\n"
            "input 4 2 0.25 4 2 5 2\noutput 6 2 0.25 6 2 5 2\n"
            "input 4 4 0.25 4 4 4.5 4\nline 4.5 4 5 4 5 5\noutput 5 6 0.25 5 6 5 5\n");
  std::string png = slurp(path("out.png"));
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Width and height from the header: 2000 by 2000 for a 2 x 2 array.
  auto be32 = [&png](size_t at) {
    return (unsigned char)png[at] << 24 | (unsigned char)png[at + 1] << 16 |
           (unsigned char)png[at + 2] << 8 | (unsigned char)png[at + 3];
  };
  EXPECT_EQ(be32(16), 2000u);
  EXPECT_EQ(be32(20), 2000u);
}

TEST_F(CliTest, AnExistingRouteFileIsReplaced) {
  write("routes.txt", std::string(10000, 'x'));
  Result r = run("-x 1 -i one_sound.txt -p routes.txt --no-window");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(slurp(path("routes.txt")),
            "width 0.15\ninput 1 1 0.25 1 1 1 0.5\noutput 1 0 0.25 1 0 1 0.5\n");
}

// The path list of a route file: each input record gives a route's first
// point, its line record the corner points, its output record the last.
std::string path_list_of(const std::string& route_file) {
  std::istringstream in(route_file);
  std::string line, list;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    std::vector<double> v;
    for (double d; fields >> d;) v.push_back(d);
    auto group = [](double x, double y) {
      return "(" + std::to_string(long(x)) + "," + std::to_string(long(y)) + ")";
    };
    if (kind == "input") list += group(v[0], v[1]);
    if (kind == "line")
      for (size_t k = 2; k + 3 < v.size(); k += 2) list += "," + group(v[k], v[k + 1]);
    if (kind == "output") list += "," + group(v[0], v[1]) + "\n";
  }
  return list;
}

TEST_F(CliTest, EverySolversOwnSolutionLoadsBackUnchanged) {
  // Thin arrays included: their end points alone give a smaller array
  // (no route reaches the last row or column).
  const char* arrays[] = {"-x 2 -y 5", "-x 1 -y 5", "-x 5 -y 1", "-x 4 -y 3", "-x 1"};
  for (const char* algo : {"rule", "flow", "decircle"}) {
    for (const char* array : arrays) {
      std::string size = array;
      std::string what = std::string(algo) + " " + size;
      Result solved = run(size + " -a " + algo + " -p solved.txt --no-window");
      ASSERT_EQ(solved.status, 0) << what << solved.err;
      std::string routes = slurp(path("solved.txt"));
      write("solved_paths.txt", path_list_of(routes));
      Result loaded = run(size + " -i solved_paths.txt -p loaded.txt --no-window");
      EXPECT_EQ(loaded.status, 0) << what << "\n" << loaded.err;
      EXPECT_EQ(loaded.err, "") << what;
      EXPECT_EQ(slurp(path("loaded.txt")), routes) << what;
    }
  }
}

// A route file or picture of every solver loads back through -i into the
// same bytes, with the counts given or taken from the file.
TEST_F(CliTest, EverySolversRouteFileLoadsBackIntoTheSameFiles) {
  for (const char* algo : {"rule", "flow", "decircle"}) {
    for (const char* array : {"-x 4 -y 3", "-x 1 -y 5"}) {
      const std::string what = std::string(algo) + " " + array;
      Result solved = run(std::string(array) + " -a " + algo + " -p solved.txt -o solved.png --img-size 300 --no-window");
      ASSERT_EQ(solved.status, 0) << what << solved.err;
      for (const std::string& counts : {std::string(array), std::string()}) {
        Result loaded = run(counts + " -i solved.txt -p loaded.txt -o loaded.png --img-size 300 --no-window");
        EXPECT_EQ(loaded.status, 0) << what << " / " << counts << "\n" << loaded.err;
        EXPECT_EQ(loaded.err, "") << what;
        EXPECT_EQ(slurp(path("loaded.txt")), slurp(path("solved.txt"))) << what << " / " << counts;
        EXPECT_TRUE(slurp(path("loaded.png")) == slurp(path("solved.png"))) << what << " / " << counts;
      }
    }
  }
}

// A file that cannot be loaded leaves the outputs as they were.
TEST_F(CliTest, AnUnusableInputLeavesTheOutputsUntouched) {
  write("r.txt", "previous routes\n");
  write("p.png", "previous picture\n");
  for (const char* input : {"damaged_routes.txt", "line_six.txt"}) {
    Result r = run(std::string("-i ") + input + " -p r.txt -o p.png --no-window");
    EXPECT_EQ(r.status, 2) << input;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(slurp(path("r.txt")), "previous routes\n") << input;
    EXPECT_EQ(slurp(path("p.png")), "previous picture\n") << input;
  }
}

// Accepts connections on a loopback port and never answers, like a hung X
// server; closed when the test ends.
class SilentListener {
 public:
  SilentListener() {
    for (display_ = 50; display_ < 100; ++display_) {
      fd_ = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_port = htons(uint16_t(6000 + display_));
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd_, 8) == 0) return;
      close(fd_);
      fd_ = -1;
    }
  }
  ~SilentListener() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  std::string display() const { return "127.0.0.1:" + std::to_string(display_); }
  // Whether a connection has come in (and is left unanswered).
  bool contacted() const {
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
  }

 private:
  int display_ = 0;
  int fd_ = -1;
};

TEST_F(CliTest, ADisplayThatNeverAnswersIsGivenUpOn) {
  SilentListener server;
  ASSERT_TRUE(server.ok()) << "no free loopback port in 6050..6099";
  const std::string env = "DISPLAY=" + server.display() + " timeout 60";
  // No window wanted: the display is not even contacted.
  Result quiet = run_in(env, "-x 3 --no-window");
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
  EXPECT_FALSE(server.contacted());
  // A window wanted: the probe gives up and the run goes on without one
  // (timeout would end a hanging run with status 124).
  Result shown = run_in(env, "-x 3");
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.err, "no display available: windows are not shown\n");
  EXPECT_TRUE(server.contacted());
  Result steps = run_in(env, "-x 3 --show-step --no-window -d 0");
  EXPECT_EQ(steps.status, 0);
  EXPECT_EQ(steps.err, "no display available: windows are not shown\n");
}

TEST_F(CliTest, AnSvgNameWritesTheVectorPicture) {
  Result r = run("-x 2 -i example.txt -o pic.SVG --no-window");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "9\n\n");
  std::string svg = slurp(path("pic.SVG"));
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u) << svg.substr(0, 200);
  EXPECT_NE(svg.find("width=\"2000\" height=\"2000\""), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");

  // Refused before the solve like any other picture that cannot be made.
  r = run("-x 2 -i example.txt -o nodir/pic.svg --no-window");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("cannot write image file nodir/pic.svg", 0), 0u) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace

// The flow solvers under an address-space limit. The grid-size search can
// settle no lower than a counted interval floor; when the model there
// cannot fit, the run refuses at once (no rule solve, no probe) naming that
// grid, and an array that fits runs exactly the probes it runs unlimited.
struct LimitRow {
  const char* limit;  // prlimit --as value, bytes
  const char* args;
  int status;
  const char* out;  // exact standard output
  const char* err;  // a text standard error must contain ("" = must be empty)
};

const LimitRow kFlowLimitRows[] = {
    // Models beyond 32-bit ids at the floor: refused whatever the memory.
    {"1000000000", "-a flow -x 1000 -y 1001", 2, "Using network flow backend to compute.\n\n",
     "Flow model of grid 251252x251503 is too large: its graph ids overflow 32 bits"},
    {"1000000000", "-a decircle -x 1000 -y 1001", 2, "Using decircle backend to compute.\n\n",
     "Flow model of grid 251252x251503 is too large"},
    {"1000000000", "-a flow -x 700 -y 701", 2, "Using network flow backend to compute.\n\n",
     "Flow model of grid 123377x123553 is too large"},
    // Floor 5, about 115 MB at its grid: probes and result as unlimited.
    {"800000000", "-a decircle -x 10 -y 601", 0,
     "Using decircle backend to compute.\nChecking 34x1807...\rChecked 34x1807, flow = 3642\n"
     "Checking 45x2409...\rChecked 45x2409, flow = 4848\nFound grid size 56x3011.\n"
     "Computing solution...\rFinished, cost = 96922.000000\n\n",
     ""},
    {"800000000", "-a flow -x 3 -y 601", 0,
     "Using network flow backend to compute.\nChecking 5x603...\rChecked 5x603, flow = 1204\n"
     "Found grid size 9x1205.\nComputing solution...\rFinished, cost = 5403.000000\n\n",
     ""},
};

TEST_F(CliTest, FlowUnderAnAddressSpaceLimit) {
#ifdef ESCAPE_ADDRESS_SPACE_UNLIMITABLE
  GTEST_SKIP() << "this build's sanitizer reserves more address space than any limit allows";
#endif

  for (const LimitRow& row : kFlowLimitRows) {
    Result r = run_in("-u DISPLAY prlimit --as=" + std::string(row.limit),
                      std::string(row.args) + " --no-window");
    EXPECT_EQ(r.status, row.status) << row.args;
    EXPECT_EQ(r.out, row.out) << row.args;
    if (row.err[0] == '\0') {
      EXPECT_EQ(r.err, "") << row.args;
    } else {
      EXPECT_NE(r.err.find(row.err), std::string::npos) << row.args << "\nstderr: " << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << row.args;
    }
  }
}

TEST_F(CliTest, FlowRefusesAtOnceWhatTheLimitLeavesNoRoomFor) {
#ifdef ESCAPE_ADDRESS_SPACE_UNLIMITABLE
  GTEST_SKIP() << "this build's sanitizer reserves more address space than any limit allows";
#endif

  // The floor's model, at grid 1709x16857, takes about 1.5 GiB. Under 800 MB
  // of address space (about 250 MB of it mapped at start) the array is
  // refused before any probe.
  Result r = run_in("-u DISPLAY prlimit --as=800000000", "-a decircle -x 60 -y 601 --no-window");
  if (r.err.find("allocating its") != std::string::npos)
    GTEST_SKIP() << "the memory budget does not count the address-space limit: " << r.err;
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "Using decircle backend to compute.\n\n");
  EXPECT_NE(r.err.find("Flow model of grid 1709x16857 is too large: it would need about"),
            std::string::npos)
      << r.err;
}
