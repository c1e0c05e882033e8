/*
 * Checks the ball map and pin table readers, and the choice between them, against hand-written
 * cases. The first tests feed strings to the stream readers through small helpers, which fix the
 * label and let a case set the memory budget; the last ones go through read_ball_file() with a
 * temporary file and with the benchmark maps. Accepted texts are also written out by text_lines()
 * and read again, which ties both readers to the copy a route file carries. Fault cases compare
 * the start of the message, label and line number included, and then look for a phrase in it.
 */
#include "model/balls/ball_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/balls/ball_map_reader.h"
#include "model/geometry/route.h"

namespace {

// In bytes, 1 GiB: far above what the small maps here take, so only a case with its own budget
// meets the size refusal.
constexpr int64_t kPlenty = int64_t(1) << 30;

// The label is fixed because the fault cases expect each message to begin with it; `first_line` is
// the file line the text is taken to start on.
BallMap map_of(const std::string& text, int64_t budget = kPlenty, int64_t first_line = 1) {
  std::istringstream in(text);
  return read_ball_map(in, "ball map \"m\"", first_line, budget);
}

// Has its own label, so a message shows that it came from the table reader.
BallMap table_of(const std::string& text, int64_t budget = kPlenty) {
  std::istringstream in(text);
  return read_pin_table(in, "pin table \"t\"", budget);
}

// The rows as the map format draws them, top row first.
std::vector<std::string> rows_of(const BallMap& map) {
  // text_lines() gives "balls", then the header lines, then the rows. With two header lines the
  // first row is therefore at index 3.
  std::vector<std::string> lines = map.text_lines();
  return std::vector<std::string>(lines.begin() + 1 + long(map.header_lines.size()), lines.end());
}

// Puts a bar after each line, the last one too: rows "oo" and "g." give "oo|g.|", and an empty
// list gives "".
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "|";
  return out;
}

// Returns the message of the RouteError that `read` throws. A read that succeeds gives "no error",
// which then fails the caller's comparison instead of passing unnoticed; an exception of another
// type is not caught and fails the test.
std::string error_of(const std::function<void()>& read) {
  try {
    read();
  } catch (const RouteError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

// Covers accepted texts: first a table of maps with their expected rows, rules and header lines,
// then the node ids, names and full_array() of single maps.
TEST(BallMapReader, MapsGiveTheirBallsAndRules) {
  struct Case {
    const char* text;
    const char* rows;  // rows joined by |
    // Lengths in nanometres, 0 where the text gives none: 0.8 mm is 800000.
    int64_t pitch, pad, track, space;
    // Absent values differ: 0 for interval and layers, but -1 for tracks and rule_tracks, because
    // 0 tracks is a real answer.
    int interval, tracks, layers, rule_tracks;
    const char* header;  // header lines joined by |
  } cases[] = {
      {"balls\noog\n.go\n", "oog|.go|", 0, 0, 0, 0, 0, -1, 0, -1, ""},
      // Line ends, comments, blank lines, indentation and a byte order mark.
      {"\xEF\xBB\xBF# top view\r\nballs\r\n\r\n  pitch 0.8mm\r\n# pads\npad 0.4 mm\ntrack 0.1 mm\nspace 100 um\n"
       "o.o \n\n g.g\n",
       "o.o|g.g|", 800000, 400000, 100000, 100000, 0, -1, 0, 1,
       "pitch 0.8 mm|pad 0.4 mm|track 0.1 mm|space 100 um|"},
      // (1.0 - 0.4 - 0.1) / (0.1 + 0.1): two tracks; the explicit count stands beside it.
      {"balls\nspace 0.1 mm\ntrack 0.1 mm\npad 0.4 mm\npitch 1.0 mm\ntracks 1\nlayers auto\noo\n", "oo|", 1000000,
       400000, 100000, 100000, 0, 1, BallMap::kAutoLayers, 2,
       "space 0.1 mm|track 0.1 mm|pad 0.4 mm|pitch 1.0 mm|tracks 1|layers auto|"},
      {"balls\ninterval 5\nlayers 3\npitch 650 um\ng\no\n.\n", "g|o|.|", 650000, 0, 0, 0, 5, -1, 3, -1,
       "interval 5|layers 3|pitch 650 um|"},
      // Pad and space fill the gap exactly: no track, but no fault.
      {"balls\npitch 0.5 mm\npad 0.3 mm\ntrack 0.1 mm\nspace 0.2 mm\ntracks 0\no\n", "o|", 500000, 300000, 100000,
       200000, 0, 0, 0, 0, "pitch 0.5 mm|pad 0.3 mm|track 0.1 mm|space 0.2 mm|tracks 0|"},
  };
  for (const Case& c : cases) {
    const BallMap map = map_of(c.text);
    EXPECT_EQ(joined(rows_of(map)), c.rows) << c.text;
    EXPECT_EQ(map.pitch_nm, c.pitch) << c.text;
    EXPECT_EQ(map.pad_nm, c.pad) << c.text;
    EXPECT_EQ(map.track_nm, c.track) << c.text;
    EXPECT_EQ(map.space_nm, c.space) << c.text;
    EXPECT_EQ(map.interval, c.interval) << c.text;
    EXPECT_EQ(map.tracks, c.tracks) << c.text;
    EXPECT_EQ(map.layers, c.layers) << c.text;
    EXPECT_EQ(map.rule_tracks, c.rule_tracks) << c.text;
    // Header lines come back in the order given but with their spacing made regular, so "0.8mm" is
    // expected as "0.8 mm".
    EXPECT_EQ(joined(map.header_lines), c.header) << c.text;
    EXPECT_FALSE(map.plain_letters);
    // The copy a route file holds reads back as the same map.
    std::string copy;
    for (const std::string& line : map.text_lines()) copy += line + "\n";
    const BallMap again = map_of(copy);
    // Equal text means the header lines and rows survived the round trip. rule_tracks is not part
    // of that text, so the next check shows that it is worked out again from the four lengths.
    EXPECT_EQ(again.text_lines(), map.text_lines()) << c.text;
    EXPECT_EQ(again.rule_tracks, map.rule_tracks) << c.text;
  }
  // Row j is y, column i is x; node id i * node_y + j.
  const BallMap map = map_of("balls\noog\n.go\n");
  // The top row is "oog" and the second ".go", so node_y is 2 and node ids run down each column
  // before moving right.
  ASSERT_EQ(map.node_x, 3);
  ASSERT_EQ(map.node_y, 2);
  // Column index 2, row index 0: the last character of the top row, a g, at id 4.
  EXPECT_EQ(map.kinds[2 * 2 + 0], BallKind::kNoRoute);  // C1
  EXPECT_EQ(map.kinds[2 * 2 + 1], BallKind::kSignal);   // C2
  // Column index 0, row index 1: the dot that begins the second row, at id 1.
  EXPECT_EQ(map.kinds[0 * 2 + 1], BallKind::kNone);     // B1
  EXPECT_EQ(map.name(2, 1), "B3");
  struct Named {
    const char* name;
    int id;
  } named[] = {{"B3", 2 * 2 + 1}, {"b3", 5}, {"A1", 0}, {"A03", 4}, {"B4", -1}, {"C1", -1},
               {"A0", -1},        {"3B", -1}, {"B", -1},  {"B3 ", -1}, {"", -1}};
  // Letter case and leading zeros do not matter: "A03" is column 3 of row A, id (3 - 1) * 2 + 0 =
  // 4. "B4" and "C1" parse but lie outside three columns and two rows; the other names that give
  // -1, the one with a trailing blank included, do not parse.
  for (const Named& n : named) EXPECT_EQ(map.node_of_name(n.name), n.id) << n.name;
  EXPECT_EQ(map.signal_balls(), 3);
  EXPECT_FALSE(map.full_array());
  // A length such as the pitch leaves the map a full array, while a tracks or layers line does
  // not, even with a signal ball at each position.
  EXPECT_TRUE(map_of("balls\npitch 1 mm\noo\noo\n").full_array());
  EXPECT_FALSE(map_of("balls\ntracks 3\noo\noo\n").full_array());
  EXPECT_FALSE(map_of("balls\nlayers auto\noo\noo\n").full_array());
}

TEST(BallMapReader, EveryFaultNamesItsLine) {
  struct Case {
    const char* text;
    const char* where;  // the message begins with it
    const char* what;   // and holds this
    // Only the last case sets a budget of its own. It covers twenty positions, at one kind byte
    // and one Path each, plus five bytes, so two rows of ten fit and the third is refused as it is
    // added.
    int64_t budget;
  } cases[] = {
      {"balls\n", "line 1:", "no rows", kPlenty},
      {"\n# c\nballs\n...\n.g.\n", "line 3:", "no signal ball", kPlenty},
      {"balls\noo\nooo\n", "line 3:", "rows differ in length: this one has 3 positions, the first (line 2) 2",
       kPlenty},
      {"balls\noo\noxo\n", "line 3:", "unknown character \"x\" in column 2", kPlenty},
      {"balls\no\tg\n", "line 2:", "\"o\" is no header line", kPlenty},
      {"balls\nletters greek\no\n", "line 2:", "\"letters\" takes \"plain\"", kPlenty},
      {"balls\nO\n", "line 2:", "unknown character \"O\" in column 1", kPlenty},
      {"ball\no\n", "line 1:", "begins with a line \"balls\"", kPlenty},
      {"balls 3\no\n", "line 1:", "begins with a line \"balls\"", kPlenty},
      {"o\n", "line 1:", "begins with a line \"balls\"", kPlenty},
      {"", "line 1:", "ends before its \"balls\" line", kPlenty},
      {"balls\npich 0.8 mm\no\n", "line 2:", "\"pich\" is no header line", kPlenty},
      {"balls\no\npitch 0.8 mm\n", "line 3:", "after the first row (line 2)", kPlenty},
      {"balls\npitch 0.8 mm\npitch 1 mm\no\n", "line 3:", "given twice (first on line 2)", kPlenty},
      {"balls\ninterval 0\no\n", "line 2:", "interval 0 is not a whole number of at least 1", kPlenty},
      {"balls\ninterval 2.5\no\n", "line 2:", "is not a whole number of at least 1", kPlenty},
      {"balls\ninterval -3\no\n", "line 2:", "is not a whole number", kPlenty},
      {"balls\ninterval\no\n", "line 2:", "takes one value", kPlenty},
      {"balls\ninterval 99999999999\no\n", "line 2:", "is not a whole number", kPlenty},
      {"balls\ninterval 1500000000\no\n", "line 2:", "interval 1500000000 puts the grid of a 1x1 map past", kPlenty},
      {"balls\ninterval 3\n\ntracks 2\no\n", "line 4:", "both \"interval\" and \"tracks\" (line 2)", kPlenty},
      {"balls\ntracks 2\ninterval 3\no\n", "line 3:", "both \"interval\" and \"tracks\" (line 2)", kPlenty},
      {"balls\ntracks -1\no\n", "line 2:", "tracks \"-1\" is not a whole number of at least 0", kPlenty},
      {"balls\ntracks one\no\n", "line 2:", "is not a whole number of at least 0", kPlenty},
      {"balls\nlayers 0\no\n", "line 2:", "layers 0 is not a whole number from 1 to 255", kPlenty},
      {"balls\nlayers 256\no\n", "line 2:", "from 1 to 255", kPlenty},
      {"balls\nlayers some\no\n", "line 2:", "from 1 to 255", kPlenty},
      {"balls\npitch 0 mm\no\n", "line 2:", "pitch: 0 mm is not a positive length", kPlenty},
      {"balls\npitch -0.8 mm\no\n", "line 2:", "pitch: \"-0.8\" is not a decimal number", kPlenty},
      {"balls\npad 0.8\no\n", "line 2:", "\"pad\" needs a unit, mm or um", kPlenty},
      {"balls\ntrack 0.1 in\no\n", "line 2:", "track: unit \"in\" is neither mm nor um", kPlenty},
      {"balls\nspace 0.0000001 mm\no\n", "line 2:", "not a whole number of nanometres", kPlenty},
      {"balls\npitch\no\n", "line 2:", "takes a length and its unit", kPlenty},
      {"balls\npitch 0.8 mm\npad 0.8 mm\no\n", "line 3:", "pad is not smaller than the pitch", kPlenty},
      {"balls\npitch 0.8 mm\npad 0.6 mm\ntrack 0.1 mm\nspace 0.25 mm\nlayers 2\no\n", "line 5:",
       "pitch - pad - space is -50000 nm", kPlenty},
      // Ten positions a row: the third row is one too many.
      {"balls\noooooooooo\noooooooooo\noooooooooo\n", "line 4:", "a map of 10x3 positions is too large for memory",
       2 * 10 * int64_t(1 + sizeof(Path)) + 5},
  };
  for (const Case& c : cases) {
    const std::string error = error_of([&] { map_of(c.text, c.budget); });
    // rfind() with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(error.rfind(std::string("ball map \"m\" ") + c.where, 0), 0u) << c.text << "\n" << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << c.text << "\n" << error;
    // A message must stay on one line even when it quotes text from the input.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  // A map after other lines of its file counts lines from where it starts.
  EXPECT_EQ(error_of([] { map_of("balls\no\nox\n", kPlenty, 41); }).rfind("ball map \"m\" line 43:", 0), 0u);
}

// Covers differences in delimiter, quoting, headings, line ends and lettering. Each case picks one
// ball and checks its signal name, its node id and both again after a round trip through the map
// format.
TEST(PinTableReader, VendorDialectsGiveTheSameKindOfMap) {
  struct Case {
    const char* text;
    // Null where the rows are not compared: the table with AA2 has 21 rows, and the checks after
    // the loop look at that array instead.
    const char* rows;
    // True when the table names a row with a letter the usual lettering leaves out. I1 does so,
    // and the rows then run A to I, nine of them.
    bool plain;
    const char* ball;  // a ball's name and its signal name
    const char* signal;
  } cases[] = {
      {"Pin,Pin Name\nA1,DQ0\nA2,VSS\nB1,NC\nB3,CLK\n", "og.|g.o|", false, "B3", "CLK"},
      // Title lines, quotes around fields and a delimiter inside them, semicolons.
      {"Ball list of the XYZ-96 package\n\n\"Ball\";\"Signal\";\"Bank\"\n\"A1\";\"DQ;0\";1\n\"b2\";\"Vdd\";\n"
       "\"A2\" ; \"say \"\"hi\"\"\";2\n",
       "oo|.g|", false, "A1", "DQ;0"},
      // Tabs, CR LF, a byte order mark, spelled headings, gaps, and rows lettered past Y.
      {"\xEF\xBB\xBFNet\tBank\tBall Number\r\nclk\t0\tAA2\r\n\t\t\r\ngnd_core\t0\tY1\r\n", nullptr, false, "AA2",
       "clk"},
      // A left-out letter: the plain alphabet, so AA is the 27th row.
      {"PIN_NAME,location\nsig,I1\nsig2,A1\n", "o|.|.|.|.|.|.|.|o|", true, "I1", "sig"},
      {"Pin Number,Name,Extra\na1,x,1\nA3,dnu\n", "o.g|", false, "A3", "dnu"},
      // A tab first: the first field is empty, not the second.
      {"Net\tBall\n\tA2\nx\tA1\n", "oo|", false, "A2", ""},
  };
  for (const Case& c : cases) {
    const BallMap map = table_of(c.text);
    if (c.rows) {
      EXPECT_EQ(joined(rows_of(map)), c.rows) << c.text;
    }
    EXPECT_EQ(map.plain_letters, c.plain) << c.text;
    // The lettering has to travel as a header line. Without it the copy would be read with the
    // usual letters, and I1 would no longer name the same position.
    EXPECT_EQ(map.header_lines, c.plain ? std::vector<std::string>{"letters plain"} : std::vector<std::string>{});
    // Guards the loop below: if no position carried the expected name, its checks would never run
    // and the case would pass.
    bool found = false;
    for (int i = 0; i < map.node_x; ++i)
      for (int j = 0; j < map.node_y; ++j)
        if (map.name(i, j) == c.ball) {
          found = true;
          // The signal name keeps its own case and any delimiter inside quotes; only the ball name
          // is brought to a common form, so "b2" and "B2" are one ball.
          EXPECT_EQ(map.signal_names[size_t(i) * size_t(map.node_y) + size_t(j)], c.signal) << c.text;
          // name() and node_of_name() must undo each other at this position.
          EXPECT_EQ(map.node_of_name(c.ball), i * map.node_y + j) << c.ball;
        }
    EXPECT_TRUE(found) << c.ball;
    // A table's map reads back from its copy with the same balls.
    std::string copy;
    for (const std::string& line : map.text_lines()) copy += line + "\n";
    const BallMap again = map_of(copy);
    // Only kinds are compared, because text_lines() writes no signal names and the copy cannot
    // bring them back.
    EXPECT_EQ(again.kinds, map.kinds) << c.text;
    // And names its balls as the table did.
    EXPECT_EQ(again.node_of_name(c.ball), map.node_of_name(c.ball)) << c.text;
  }
  // The array runs from A1 to the last row and column named: AA is the 21st row.
  const BallMap map = table_of("Net\tBall Number\nclk\tAA2\ngnd\tY1\n");
  EXPECT_EQ(map.node_x, 2);
  // The usual lettering has 20 letters, without I, O, Q, S, X and Z. Y is therefore row index 19
  // and AA row index 20, which makes 21 rows.
  EXPECT_EQ(map.node_y, 21);
  EXPECT_EQ(map.at(1, 20), BallKind::kSignal);
  EXPECT_EQ(map.at(0, 19), BallKind::kNoRoute);
  EXPECT_EQ(map.signal_balls(), 1);
  // A1 lies inside the array but the table does not name it, so its signal name stays empty and no
  // ball stands there.
  EXPECT_EQ(map.signal_names[0], "");
}

// A fault in one row is reported on that row's line. A fault of the whole table, such as no ball
// or no signal ball, is reported on the header row's line.
TEST(PinTableReader, EveryFaultNamesItsLine) {
  struct Case {
    const char* text;
    const char* where;
    const char* what;
    // Only the last case sets a budget of its own: ten positions with a kind, a Path and a name
    // each, plus five bytes. A10 makes the array 10x1, which fits; B1 makes it 10x2, and its line
    // is refused.
    int64_t budget;
  } cases[] = {
      {"A1,DQ0\nA2,DQ1\n", "line 1:", "no header row naming a ball column (Pin, Ball", kPlenty},
      {"Title\nPin,Bank\nA1,3\n", "line 2:", "the header row has no name column", kPlenty},
      {"Signal;Bank\nDQ0;3\n", "line 1:", "the header row has no ball column", kPlenty},
      {"Pin,Name\n", "line 1:", "the table names no ball", kPlenty},
      {"Pin,Name\nA1,GND\n\nA2,nc\n", "line 1:", "no signal ball", kPlenty},
      {"Pin,Name\nA1,x\n1A,y\n", "line 3:", "ball name \"1A\" is not row letters and a column number", kPlenty},
      {"Pin,Name\nA0,y\n", "line 2:", "ball name \"A0\"", kPlenty},
      {"Pin,Name\nA1B,y\n", "line 2:", "ball name \"A1B\"", kPlenty},
      {"Pin,Name\nABCDEF1,y\n", "line 2:", "ball name \"ABCDEF1\"", kPlenty},
      {"Pin,Name\nA1234567890,y\n", "line 2:", "ball name \"A1234567890\"", kPlenty},
      {"Name,Pin\nx,A1\ny\n", "line 3:", "no ball name in the column \"Pin\"", kPlenty},
      {"Pin,Name\nA1,x\nB2,y\na1,z\n", "line 4:", "ball A1 is given twice (first on line 2)", kPlenty},
      {"Pin,Name\nI1,x\nJ2,y\ni1,z\n", "line 4:", "ball I1 is given twice (first on line 2)", kPlenty},
      {"Pin,Name\nA1,\"x\n", "line 2:", "a quoted field does not end on its line", kPlenty},
      {"Pin,Name\n\"A1\"2,x\n", "line 2:", "text after a quoted field's closing quote", kPlenty},
      {"Pin,Name\nA1,x\nYYYYY999999999,y\n", "line 3:", "too large: its node ids would pass", kPlenty},
      {"Pin,Name\nA1,x\nA10,y\nB1,z\n", "line 4:", "a map of 10x2 positions is too large for memory",
       10 * int64_t(1 + sizeof(Path) + sizeof(std::string)) + 5},
  };
  for (const Case& c : cases) {
    const std::string error = error_of([&] { table_of(c.text, c.budget); });
    // The prefix holds the label and the line number, so a fault found on the wrong line fails
    // here even if its wording is right.
    EXPECT_EQ(error.rfind(std::string("pin table \"t\" ") + c.where, 0), 0u) << c.text << "\n" << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << c.text << "\n" << error;
  }
}

// GND, VSS, VCC and VDD count as prefixes, while NC and DNU must be the whole name once the blanks
// around it are dropped.
TEST(PinTableReader, PowerGroundAndUnconnectedNamesNeedNoRoute) {
  for (const char* name : {"GND", "gnd_core", "VSSQ", "vcc", "VccAux", "VDDIO", "nc", "NC", " DNU "})
    EXPECT_TRUE(needs_no_route(name)) << name;
  // These come close without matching: NCS and DNU1 go on after a whole-name word, SGND and AGND
  // hold GND but do not begin with it, and "GN", "V", "N" and "" are shorter than the words
  // compared.
  for (const char* name : {"NCS", "GN", "DQ0", "SGND", "AGND", "VREF", "DNU1", "", "V", "N"})
    EXPECT_FALSE(needs_no_route(name)) << name;
}

// Comment lines, blank lines and a byte order mark are passed over before the first word is
// judged. A title line without a delimiter does not settle the kind, so a table may still follow
// it.
TEST(BallFile, KindsAreToldByContent) {
  struct Case {
    const char* text;
    BallFileKind kind;
  } cases[] = {
      {"balls\no\n", BallFileKind::kBallMap},
      {"# a map\n\n  balls\n", BallFileKind::kBallMap},
      {"\xEF\xBB\xBF" "balls\r\n", BallFileKind::kBallMap},
      {"width 0.15\n", BallFileKind::kNone},
      {"(2,2),(2,0)\n(2,4),(0,4)\n", BallFileKind::kNone},
      {"\n  (2,2),(2,0)\n", BallFileKind::kNone},
      {"# note\n(2,2),(2,0)\n", BallFileKind::kNone},
      {"Pin,Name\nA1,x\n", BallFileKind::kPinTable},
      {"XYZ-96 ball list\nBall\tNet\n", BallFileKind::kPinTable},
      {"A1;x\n", BallFileKind::kPinTable},
      {"hello\n", BallFileKind::kNone},
      {"", BallFileKind::kNone},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    EXPECT_EQ(ball_file_kind(in), c.kind) << c.text;
    // Reads from wherever the stream now stands, so text taken by ball_file_kind() would be
    // missing from the front.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, c.text);  // nothing taken from the stream
  }
  // The single-line tests take one line without its line end. Blanks around "balls" are allowed,
  // but a longer word such as "ballsy" is not.
  EXPECT_TRUE(is_ball_map_text("balls"));
  EXPECT_TRUE(is_ball_map_text("  balls  "));
  EXPECT_FALSE(is_ball_map_text("ballsy"));
  EXPECT_TRUE(is_pin_table("Pin;Name"));
  // A path list is full of commas, so its opening bracket has to rule it out before the delimiter
  // counts.
  EXPECT_FALSE(is_pin_table("(2,2),(2,0)"));
  EXPECT_FALSE(is_pin_table("width 0.15"));
  EXPECT_FALSE(is_pin_table("balls"));
  // A blank is no delimiter, so headings parted by one do not make a table.
  EXPECT_FALSE(is_pin_table("pin name"));
}

// Uses one temporary file, rewritten before each read, to show that the content and not the file
// name picks the reader, and that the path becomes the label in messages.
TEST(BallFile, FilesAreReadByTheirKind) {
  // A writable array, because mkstemp() replaces the six X characters in place with the name it
  // chose.
  char name[] = "/tmp/ball_file_test_XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  // Only the name is needed from here on; the file is opened again by name for each write and
  // read.
  close(fd);
  // The unnamed ofstream is destroyed at the end of the statement, so the text is flushed and the
  // file closed before the next read. Opening it also empties what the last write left.
  auto write = [&name](const std::string& text) { std::ofstream(name, std::ios::binary) << text; };
  write("balls\npitch 1 mm\no.\ngo\n");
  EXPECT_EQ(read_ball_file(name).text_lines(), (std::vector<std::string>{"balls", "pitch 1 mm", "o.", "go"}));
  write("Ball,Net\nB2,x\n");
  // B2 alone makes a 2x2 array, in which the other three positions hold no ball.
  EXPECT_EQ(read_ball_file(name).signal_balls(), 1);
  write("Ball,Net\nB2,x\nB2,y\n");
  // Compares the whole message, which pins down the wording around the label, the line and the
  // earlier line.
  EXPECT_EQ(error_of([&] { read_ball_file(name); }),
            "pin table \"" + std::string(name) + "\" line 3: ball B2 is given twice (first on line 2)");
  write("balls\nox\n");
  EXPECT_EQ(error_of([&] { read_ball_file(name); }).rfind("ball map \"" + std::string(name) + "\" line 2:", 0), 0u);
  write("(2,2),(2,0)\n");
  EXPECT_NE(error_of([&] { read_ball_file(name); }).find("is neither a ball map"), std::string::npos);
  // Removed before the last check on purpose, so that the same path now names a file that cannot
  // be opened.
  std::remove(name);
  EXPECT_EQ(error_of([&] { read_ball_file(name); }), "cannot open ball map file \"" + std::string(name) + "\"");
}

// Ties the benchmark files to known counts and positions, so that an accidental edit to one of
// them, or a mix-up of rows and columns in the reader, shows up here.
TEST(BallFile, BenchmarkMapsHoldTheirCounts) {
  const std::string maps = std::string(ESCAPE_SOURCE_DIR) + "/bench/maps/";
  const BallMap bga = read_ball_file(maps + "bga54.txt");
  EXPECT_EQ(bga.node_x, 54);
  EXPECT_EQ(bga.node_y, 54);
  // With the 1008 balls below that need no route this makes 2792 of the 54 * 54 = 2916 positions,
  // which leaves 124 without a ball.
  EXPECT_EQ(bga.signal_balls(), 1784);
  EXPECT_EQ(std::count(bga.kinds.begin(), bga.kinds.end(), BallKind::kNoRoute), 1008);
  // Indices are column first and from 0, so this is the third column of the second row. The next
  // line looks at its right neighbour and the one after at the position below it.
  EXPECT_EQ(bga.at(2, 1), BallKind::kNone);
  EXPECT_EQ(bga.at(3, 1), BallKind::kSignal);
  EXPECT_EQ(bga.at(2, 2), BallKind::kSignal);
  EXPECT_EQ(bga.at(4, 4), BallKind::kNoRoute);
  EXPECT_EQ(bga.at(31, 22), BallKind::kNone);
  const BallMap memory = read_ball_file(maps + "memory_x16.txt");
  const BallMap table = read_ball_file(maps + "memory_x16.csv");
  // The same array given as a table and as a map must give equal kinds, and so the same size and
  // the same balls at each node id.
  EXPECT_EQ(table.kinds, memory.kinds);
  // Row index 15 is the 16th usual letter. A to H are eight, then J, K, L, M, N, P, R and T, as I,
  // O, Q and S are left out.
  EXPECT_EQ(memory.name(8, 15), "T9");
  // In nanometres 300000 / 200000 is 1.5, which rounds down to 1; the next map has 450000 / 200000
  // = 2.25 and gets 2.
  EXPECT_EQ(memory.rule_tracks, 1);  // (0.8 - 0.4 - 0.1) / (0.1 + 0.1)
  EXPECT_EQ(read_ball_file(maps + "fpga34.txt").rule_tracks, 2);  // (1.0 - 0.45 - 0.1) / 0.2
}
