// Small hand-written files loaded and checked as the input option does:
// what each is refused with, or the exact problem lines its check prints.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "input/input_adapter.h"
#include "testing/test_routes.h"

namespace {

// Route files as each solver writes them (-p): rule 3 x 3, flow 3 x 3 and
// decircle 4 x 3 (its collinear corners are kept as written).
const char kRule3x3[] =
    "width 0.15\n"
    "input 2 2 0.25 2 2 1 2\noutput 0 2 0.25 0 2 1 2\n"
    "input 2 4 0.25 2 4 1 4\noutput 0 4 0.25 0 4 1 4\n"
    "input 2 6 0.25 2 6 1 6\noutput 0 6 0.25 0 6 1 6\n"
    "input 4 2 0.25 4 2 4 1\noutput 4 0 0.25 4 0 4 1\n"
    "input 4 4 0.25 4 4 4 3.5\nline 4 3.5 4 3 5 3 5 1.5\noutput 5 0 0.25 5 0 5 1.5\n"
    "input 4 6 0.25 4 6 4 7\noutput 4 8 0.25 4 8 4 7\n"
    "input 6 2 0.25 6 2 7 2\noutput 8 2 0.25 8 2 7 2\n"
    "input 6 4 0.25 6 4 7 4\noutput 8 4 0.25 8 4 7 4\n"
    "input 6 6 0.25 6 6 7 6\noutput 8 6 0.25 8 6 7 6\n";
// Differs from the rule routes in three balls: (6,2) leaves by y = 0, (6,6) by y = 8, and the
// centre ball leaves to the left. The centre route has the points (4,4), (3,4), (3,3), (0,3). Its
// input record stops at the first step's midpoint (3.5,4), the line record runs from there through
// the corners to the last step's midpoint (1.5,3), and the output record names the end (0,3) and
// that midpoint again.
const char kFlow3x3[] =
    "width 0.15\n"
    "input 2 2 0.25 2 2 1 2\noutput 0 2 0.25 0 2 1 2\n"
    "input 2 4 0.25 2 4 1 4\noutput 0 4 0.25 0 4 1 4\n"
    "input 2 6 0.25 2 6 1 6\noutput 0 6 0.25 0 6 1 6\n"
    "input 4 2 0.25 4 2 4 1\noutput 4 0 0.25 4 0 4 1\n"
    "input 4 4 0.25 4 4 3.5 4\nline 3.5 4 3 4 3 3 1.5 3\noutput 0 3 0.25 0 3 1.5 3\n"
    "input 4 6 0.25 4 6 4 7\noutput 4 8 0.25 4 8 4 7\n"
    "input 6 2 0.25 6 2 6 1\noutput 6 0 0.25 6 0 6 1\n"
    "input 6 4 0.25 6 4 7 4\noutput 8 4 0.25 8 4 7 4\n"
    "input 6 6 0.25 6 6 6 7\noutput 6 8 0.25 6 8 6 7\n";
// Four columns at interval 2 put the far border at x = 10, while the top stays at y = 8. Two inner
// balls need corners: (4,4) leaves to the left along y = 3, and (6,4) steps to x = 5 and runs down
// to (5,0), so its last midpoint is (5,2).
const char kDecircle4x3[] =
    "width 0.15\n"
    "input 2 2 0.25 2 2 1 2\noutput 0 2 0.25 0 2 1 2\n"
    "input 2 4 0.25 2 4 1 4\noutput 0 4 0.25 0 4 1 4\n"
    "input 2 6 0.25 2 6 1 6\noutput 0 6 0.25 0 6 1 6\n"
    "input 4 2 0.25 4 2 4 1\noutput 4 0 0.25 4 0 4 1\n"
    "input 4 4 0.25 4 4 3.5 4\nline 3.5 4 3 4 3 3 1.5 3\noutput 0 3 0.25 0 3 1.5 3\n"
    "input 4 6 0.25 4 6 4 7\noutput 4 8 0.25 4 8 4 7\n"
    "input 6 2 0.25 6 2 6 1\noutput 6 0 0.25 6 0 6 1\n"
    "input 6 4 0.25 6 4 5.5 4\nline 5.5 4 5 4 5 2\noutput 5 0 0.25 5 0 5 2\n"
    "input 6 6 0.25 6 6 6 7\noutput 6 8 0.25 6 8 6 7\n"
    "input 8 2 0.25 8 2 9 2\noutput 10 2 0.25 10 2 9 2\n"
    "input 8 4 0.25 8 4 9 4\noutput 10 4 0.25 10 4 9 4\n"
    "input 8 6 0.25 8 6 9 6\noutput 10 6 0.25 10 6 9 6\n";

// The worked example's route file: 2 x 2 at interval 2.
const std::string kExampleRoutes =
    "width 0.15\n"
    "input 2 2 0.25 2 2 2 1\noutput 2 0 0.25 2 0 2 1\n"
    "input 2 4 0.25 2 4 1 4\noutput 0 4 0.25 0 4 1 4\n"
    "input 4 2 0.25 4 2 5 2\noutput 6 2 0.25 6 2 5 2\n"
    "input 4 4 0.25 4 4 4.5 4\nline 4.5 4 5 4 5 5\noutput 5 6 0.25 5 6 5 5\n";

// One file and its expected outcome. A row with `refused` set is judged by the refusal alone, so
// its `problems` and `rewrites_same` are not read; otherwise `refused` is nullptr and the other
// two decide.
struct Case {
  const char* what;
  std::string text;
  // ny is read only when nx is above 0, so a row gives both counts or neither.
  int nx, ny;           // the command line's counts; 0: the file's
  // Must contain NAME, which the test replaces by the temporary file's name. The text is compared
  // from the refusal's first character and may stop early, as the row for a stray word does in the
  // middle of the quoted record.
  const char* refused;  // text the refusal holds, or nullptr when loaded
  const char* problems; // the exact problem lines of a loaded file
  // Needs a text that is byte for byte what print produces, so rows with added blank lines or tabs
  // have false here although they load without a problem.
  bool rewrites_same;   // the route file written again is the file read
};

// Must stay below kExampleRoutes, because both are built at run time in the order they are defined
// and many rows cut pieces out of that string. The offset 11 skips "width 0.15" and its line end.
// Cutting the last 2 characters removes the final "5" and line end, so adding ".5" turns the
// midpoint (5,5) into (5,.5). The first row's routes share no grid point: their diagonals meet at
// (1.5,2.5). In the rows on rounding, the midpoints 150001.5 and 250002.5 become 150002 and 250002
// at 6 digits, as both ties go to the even digit.
const Case kCases[] = {
    {"crossing X", "(2,2),(1,3),(0,3)\n(2,4),(2,3),(1,2),(1,0)\n(4,2),(6,2)\n(4,4),(5,4),(5,6)\n", 2, 2,
     nullptr, "line 1 and line 2: routes 1 and 2 cross between (1,2) and (2,3)\n", false},
    {"self-crossing route", "(2,2),(3,3),(3,2),(2,3),(1,3),(1,0)\n(2,4),(0,4)\n(4,2),(6,2)\n(4,4),(5,4),(5,6)\n",
     0, 0, nullptr, "line 1: routes 1 and 1 cross between (2,2) and (3,3)\n", false},
    {"diagonal beside a straight run", "(2,2),(1,3),(0,3)\n(2,4),(0,4)\n(4,2),(6,2)\n(4,4),(5,4),(5,6)\n", 2, 2,
     nullptr, "", false},
    {"rule's route file", kRule3x3, 3, 3, nullptr, "", true},
    {"flow's route file, counts from the file", kFlow3x3, 0, 0, nullptr, "", true},
    {"decircle's route file", kDecircle4x3, 4, 3, nullptr, "", true},
    {"worked example's route file, crossed by hand",
     kExampleRoutes.substr(0, kExampleRoutes.find("input 4 4")) +
         "input 4 4 0.25 4 4 4.5 4.5\nline 4.5 4.5 5 5 5 3 5.5 2.5\noutput 6 2 0.25 6 2 5.5 2.5\n",
     2, 2, nullptr, "line 8: route 4: grid point (6,2) lies on route 3 too\n", true},
    {"route file with a wrong midpoint", kExampleRoutes.substr(0, kExampleRoutes.size() - 2) + ".5\n", 2, 2,
     "route file \"NAME\" line 10: route 4: the record does not agree with its points; expected "
     "\"output 5 6 0.25 5 6 5 5\"",
     nullptr, false},
    {"route file cut after an input record", kExampleRoutes.substr(0, kExampleRoutes.find("output 0 4")), 2, 2,
     "route file \"NAME\" line 4: route 2 ends without its output record", nullptr, false},
    {"route file with a stray word", "width 0.15\ninput 1 1 0.25 1 1 1 0.5\nouptut 1 0 0.25 1 0 1 0.5\n", 1, 1,
     "route file \"NAME\" line 3: expected the line or output record of route 1, found \"ouptut 1 0 0.25", nullptr,
     false},
    {"route file with a fractional corner", "width 0.15\ninput 1 1 0.25 1 1 1 0.5\noutput 1 0.5 0.25 1 0 1 0.5\n",
     1, 1, "route file \"NAME\" line 3: route 1: \"1 0.5\" is not a grid point (two whole numbers)", nullptr,
     false},
    {"several routes on a line, an error on line 6",
     "(2,2),(2,0)\n\n(2,4),(0,4) (4,2),(6,2)\n(4,4),(5,4),(5,6)\n(9,9),(9,0)\n(1,1) (4,4),(5,4),(5,6\n", 2, 2,
     "path list file \"NAME\" line 6, 2nd route on the line: route 7 is not a list of (x,y) groups", nullptr,
     false},
    // Route files as users write them: blank lines, runs of blanks and tabs,
    // exact midpoints where the writer rounds to 6 significant digits.
    {"route file with a blank line at its end", kExampleRoutes + "\n", 0, 0, nullptr, "", false},
    {"route file with blank lines between routes and records",
     "\n" + kExampleRoutes.substr(0, kExampleRoutes.find("input 2 4")) + "\n \t\n" +
         kExampleRoutes.substr(kExampleRoutes.find("input 2 4"), kExampleRoutes.find("input 4 4") -
                                                                     kExampleRoutes.find("input 2 4")) +
         "input 4 4 0.25 4 4 4.5 4\n\nline 4.5 4 5 4 5 5\noutput 5 6 0.25 5 6 5 5\n\n",
     2, 2, nullptr, "", false},
    {"route file with runs of blanks and tabs",
     "width \t 0.15\r\n" + kExampleRoutes.substr(11, kExampleRoutes.find("input 4 4") - 11) +
         "input\t4  4 0.25 4 4 4.5 4 \nline 4.5 4 5 4 5 5\n  output 5 6 0.25 5 6 5 5\n",
     0, 0, nullptr, "", false},
    {"route file with a blank where a pin has no route", kExampleRoutes.substr(0, kExampleRoutes.find("input 2 4")) + "\n" +
                                                             kExampleRoutes.substr(kExampleRoutes.find("input 4 2")),
     2, 2, nullptr, "line 4: route 2 is empty\n", true},
    {"route file with another header", "width 0.2\n" + kExampleRoutes.substr(11), 0, 0,
     "route file \"NAME\" line 1: the route file's header \"width 0.15\" is missing", nullptr, false},
    {"route file with exact midpoints the writer rounds",
     "width 0.15\ninput 100001 100001 0.25 100001 100001 150001.5 100001\n"
     "output 200002 100001 0.25 200002 100001 150001.5 100001\n"
     "input 100001 200002 0.25 100001 200002 100001 250002.50\n"
     "output 100001 300003 0.25 100001 300003 100001 250002\n",
     0, 0, nullptr, "", false},
    {"route file with the writer's rounded midpoints", 
     "width 0.15\ninput 100001 100001 0.25 100001 100001 150002 100001\n"
     "output 200002 100001 0.25 200002 100001 150002 100001\n"
     "input 100001 200002 0.25 100001 200002 100001 250002\n"
     "output 100001 300003 0.25 100001 300003 100001 250002\n",
     0, 0, nullptr, "", true},
    {"route file with a word for a width", "width 0.15\ninput 1 1 0.25 1 1 1 0.5\noutput 1 0 wide 1 0 1 0.5\n", 1, 1,
     "route file \"NAME\" line 3: route 1: the width field of the output record holds \"wide\", not a number",
     nullptr, false},
    {"route file with a word for a midpoint", "width 0.15\ninput 1 1 0.25 1 1 1 half\noutput 1 0 0.25 1 0 1 0.5\n",
     1, 1, "route file \"NAME\" line 2: route 1: a midpoint field of the input record holds \"half\", not a number",
     nullptr, false},
    {"route file with a word for a line record's midpoint",
     kExampleRoutes.substr(0, kExampleRoutes.find("line 4.5")) + "line 4.5 4 5 4 5 x5\noutput 5 6 0.25 5 6 5 5\n", 2, 2,
     "route file \"NAME\" line 9: route 4: a midpoint field of the line record holds \"x5\", not a number", nullptr,
     false},
    {"route file with a word for a repeated point", "width 0.15\ninput 1 1 0.25 1 one 1 0.5\noutput 1 0 0.25 1 0 1 0.5\n",
     1, 1, "route file \"NAME\" line 2: route 1: \"1 one\" is not a grid point (two whole numbers)", nullptr, false},
    {"route file with a word for the header's width", "width thin\n" + kExampleRoutes.substr(11), 0, 0,
     "route file \"NAME\" line 1: the route file's header \"width 0.15\" is missing: its width \"thin\" is not a "
     "number",
     nullptr, false},
    {"route file with a midpoint neither exact nor the writer's",
     "width 0.15\ninput 100001 100001 0.25 100001 100001 150001 100001\n"
     "output 200002 100001 0.25 200002 100001 150002 100001\n",
     0, 0, "route file \"NAME\" line 2: route 1: the record does not agree with its points; expected "
     "\"input 100001 100001 0.25 100001 100001 1...\"", nullptr, false},
    {"path list with blank lines and tabs", "\n(2,2),(2,0)\t(2,4),(0,4)\n\n\n(4,2),(6,2)\n  (4,4),(5,4),(5,6)\n\n", 0, 0,
     nullptr, "", false},
    {"path list with a repeated point", "(2,2),(2,2),(2,0)\n(2,4),(0,4)\n(4,2),(6,2)\n(4,4),(5,4),(5,6)\n", 0, 0,
     nullptr, "line 1: route 1 repeats the point (2,2)\n", false},
    {"several routes on a line, a problem on line 3", "(2,2),(2,0) (2,4),(0,4)\n\n(4,2),(6,2) (4,4),(4,1),(6,1)\n",
     2, 2, nullptr, "line 3, 2nd route on the line: route 4: grid point (4,2) lies on route 3 too\n", false},
};

// Gives each test one temporary file, which its cases overwrite in turn.
class LoadedSolutionTest : public testing::Test {
 protected:
  // The process id keeps test processes that run at the same time from writing to the same file.
  void SetUp() override { name_ = testing::TempDir() + "loaded_" + std::to_string(getpid()) + ".txt"; }
  // Runs after failed expectations too, so a failing case leaves no file behind.
  void TearDown() override { std::remove(name_.c_str()); }
  std::string name_;
};

// Each row is written to disk, loaded through compute and then judged either by the text of its
// RouteError or by what reached stderr. The expectations do not stop the loop, so one run shows
// every row that fails, named by its `what`.
TEST_F(LoadedSolutionTest, EveryProblemIsFoundAndNamesItsLine) {
  for (const Case& c : kCases) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the adapter opens it. Binary mode keeps the line ends exactly as the row spells
    // them, including the one with a carriage return.
    std::ofstream(name_, std::ios::binary) << c.text;
    // A new adapter for each row, so that no counts, paths or problems carry over from the row
    // before.
    RouteInputAdapterImpl route(name_.c_str());
    // Has to come before compute, which is where the file is loaded and its counts are compared.
    if (c.nx > 0) route.expect_nodes(c.nx, c.ny);
    // Both captures start before compute and must be ended in every pass, because googletest
    // allows only one active capture for each stream.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::string refusal;
    try {
      route.compute(Route::StepCallback());
    } catch (const RouteError& e) {
      // Keeps a copy, since the exception is gone after the handler. Catching it here also lets
      // the captures below be ended; an empty string then stands for a file that loaded.
      refusal = e.what();
    }
    // Ends the capture and drops the text, as the rows state nothing about standard output.
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.refused) {
      std::string expected = c.refused;
      // One replacement is enough, because each refusal in the table names the file once.
      expected.replace(expected.find("NAME"), 4, name_);
      // Cuts the refusal to the expected length, which makes this a comparison of beginnings. If
      // nothing was thrown, the empty refusal fails here.
      EXPECT_EQ(refusal.substr(0, expected.size()), expected) << c.what;
      // A file with a single unreadable place is refused with one line and no count after it; the
      // test below covers refusals of several lines.
      EXPECT_EQ(refusal.find('\n'), std::string::npos) << c.what;
      continue;
    }
    // Comparing with an empty string, rather than testing a flag, puts the unexpected refusal's
    // text into the failure message.
    EXPECT_EQ(refusal, "") << c.what;
    // Compares the whole of stderr, so an extra warning fails a row as surely as a missing problem
    // line does.
    EXPECT_EQ(err, with_problem_count(c.problems)) << c.what;
    if (c.rewrites_same) {
      std::ostringstream written;
      route.print(written);
      // Shows that reading and printing lose nothing, and that an empty route keeps its blank
      // line, as in the row where a pin has no route.
      EXPECT_EQ(written.str(), c.text) << c.what;
    }
  }
}

// Every unreadable record is named in one run, each with its line, and
// the file is refused before anything is checked or printed.
TEST_F(LoadedSolutionTest, SeveralUnreadableRecordsAreAllNamed) {
  const std::string head = kExampleRoutes.substr(0, kExampleRoutes.find("input 2 4"));
  struct Several {
    std::string text;
    // The complete text here, not just its beginning: one line for each problem in file order,
    // then the count without a line end.
    std::string refused;  // NAME for the file's name
  } cases[] = {
      // A word for a midpoint, a misspelt input record (its route skipped
      // up to the next input record), a midpoint that disagrees, and a
      // route cut short by the next input record.
      {head.substr(0, head.size() - 2) + "x\n" + "input 2 4 0.25 2 4 1 4\noutput 0 4 0.25 0 4 1 4\n" +
           "inptu 4 2 0.25 4 2 5 2\noutput 6 2 0.25 6 2 5 2\n" +
           "input 4 4 0.25 4 4 4.5 4\nline 4.5 4 5 4 5 5\noutput 5 6 0.25 5 6 5 6\n" +
           "input 2 2 0.25 2 2 2 1\n" + head.substr(11),
       "route file \"NAME\" line 3: route 1: a midpoint field of the output record holds \"x\", not a number\n"
       "route file \"NAME\" line 6: expected the input record of route 3 or an empty line, found \"inptu 4 2 0.25 "
       "4 2 5 2\"\n"
       "route file \"NAME\" line 10: route 4: the record does not agree with its points; expected \"output 5 6 "
       "0.25 5 6 5 5\"\n"
       "route file \"NAME\" line 12: expected the line or output record of route 5, found \"input 2 2 0.25 2 2 2 "
       "1\"\n"
       "4 problems"},
      // A blank line after a route that disagrees is a route of its own.
      {"width 0.15\ninput 1 1 0.25 1 1 1 0.6\noutput 1 0 0.25 1 0 1 0.5\n\ninput 1 2 0.25 1 2 1\n"
       "output 0 2 0.25 0 2 0.5 2\n",
       "route file \"NAME\" line 2: route 1: the record does not agree with its points; expected \"input 1 1 0.25 "
       "1 1 1 0.5\"\n"
       "route file \"NAME\" line 5: route 3: an input record has 7 numbers\n"
       "2 problems"},
  };
  // No counts are given to the adapter, so a refusal can come only from the file's own text.
  for (const Several& c : cases) {
    std::ofstream(name_, std::ios::binary) << c.text;
    RouteInputAdapterImpl route(name_.c_str());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::string refusal;
    try {
      route.compute(Route::StepCallback());
    } catch (const RouteError& e) {
      refusal = e.what();
    }
    // Nothing on either stream shows that the refusal came before the length or any problem was
    // printed.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::string expected = c.refused;
    // Every line of the refusal names the file, so all places are replaced: four in the first case
    // and two in the second.
    for (size_t at; (at = expected.find("NAME")) != std::string::npos;) expected.replace(at, 4, name_);
    // Equality of the whole text also fixes the order of the problems and the count at the end.
    EXPECT_EQ(refusal, expected);
  }
}

}  // namespace
