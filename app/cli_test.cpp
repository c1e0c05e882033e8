// The command line, run against the built program: every row gives the
// arguments, the exit status and what standard output and standard error
// must hold.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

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
    write("same_start.txt", "(2,2),(2,0)\n(2,2),(0,2)\n(4,2),(6,2)\n(4,4),(4,6)\n");
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  // Runs the program in the fixture directory without a display.
  Result run(const std::string& args) {
    std::string cmd = "cd " + dir_ + " && env -u DISPLAY -u WAYLAND_DISPLAY " ESCAPE_MAIN " " +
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
};

const char kSizeMessage[] = "Please input the size. See ./main -h for more help.\n";

const Row kRows[] = {
    {"", 0, kSizeMessage, ""},
    {"-i example.txt", 0, kSizeMessage, ""},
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
    {"-x 1 -i one.txt --no-window", 0, "2\n\n", ""},
    {"-x 2 -i same_start.txt --no-window", 2, "\n", "the first two routes give no positive node interval\n"},
    // Outputs that cannot be made are refused before anything is solved or
    // read: nothing on standard output.
    {"-x 2 -i example.txt -o nodir/a.png -p nodir/r.txt --no-window", 2, "",
     "cannot write image file nodir/a.png (unwritable path or unknown image format)\n"
     "cannot write route file nodir/r.txt\n"},
    {"-x 2 -i example.txt -o a.unknownext --no-window", 2, "",
     "cannot write image file a.unknownext (unwritable path or unknown image format)\n"},
    {"-x 2 -i example.txt -p nodir/r.txt --no-window", 2, "", "cannot write route file nodir/r.txt\n"},
    {"-x 300 -o pic.bmpx --no-window", 2, "", "cannot write image file pic.bmpx (unwritable path or unknown image format)\n"},
    {"-x 3 -p example.txt/r.txt --no-window", 2, "", "cannot write route file example.txt/r.txt\n"},
    {"-x 3 -p \"\" -o \"\" --no-window", 2, "",
     "cannot write image file  (unwritable path or unknown image format)\ncannot write route file \n"},
    // Outputs that are one file, or the path list file read, are refused.
    {"-x 3 -o same.png -p same.png --no-window", 1, "",
     "image file same.png and route file same.png are the same file\n"},
    {"-x 2 -i example.txt -p example.txt --no-window", 1, "",
     "route file example.txt would overwrite the path list file example.txt\n"},
    {"-x 2 -i example.txt -o ./example.txt --no-window", 1, "",
     "image file ./example.txt would overwrite the path list file example.txt\n"},
    {"-x 1 -y 2000000000 -i example.txt -o big.png --no-window", 2, "9\n\n",
     "cannot make an image of 2000x2000000001000 pixels for big.png\n"},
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
    {"-x 2147483647 -y 1 -i example.txt --no-window", 0, "9\n\n", ""},
    {"-x 2147483647 -a flow --no-window", 2, nullptr, "is too large", "Using network flow"},
    {"-x 700 -a decircle --no-window", 2, nullptr, "is too large", "Using decircle"},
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
    if (row.err[0] == '\0') {
      EXPECT_EQ(r.err, "") << row.args;
    } else {
      EXPECT_NE(r.err.find(row.err), std::string::npos) << row.args << "\nstderr: " << r.err;
    }
    // One line per failure (two outputs can fail in one run).
    if (row.status != 0) {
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
  Result r = run("-x 1 -i one.txt -p routes.txt --no-window");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(slurp(path("routes.txt")),
            "width 0.15\ninput 2 2 0.25 2 2 2 1\noutput 2 0 0.25 2 0 2 1\n");
}

}  // namespace
