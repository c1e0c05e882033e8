// The reader of vendors' pin tables (see ball_file.h).
#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "model/balls/ball_file.h"
#include "model/balls/ball_names.h"
#include "model/balls/map_size.h"
#include "model/geometry/route.h"

namespace {

const char kDelimiters[] = {',', ';', '\t'};
// Headings as normalised by heading_key().
const char* const kBallHeadings[] = {"pin", "ball", "pinnumber", "ballnumber", "location", "pinno", "ballno"};
const char* const kNameHeadings[] = {"pinname", "name", "signal", "net", "signalname", "netname", "ballname"};
const char kBallList[] = "Pin, Ball, Pin Number, Ball Number or Location";
const char kNameList[] = "Pin Name, Name, Signal or Net";

// What the stream takes for white space between words.
const char kBlanks[] = " \t\v\f\r";

// Text of blanks alone gives an empty string; blanks inside the text are kept.
std::string trimmed(const std::string& s) {
  const size_t begin = s.find_first_not_of(kBlanks);
  if (begin == std::string::npos) return std::string();
  return s.substr(begin, s.find_last_not_of(kBlanks) + 1 - begin);
}

// "Pin Name", "PIN_NAME" and "pin-name" are one heading.
std::string heading_key(const std::string& heading) {
  std::string key;
  for (char c : heading)
    if (c != ' ' && c != '_' && c != '-' && c != '.' && c != '\t')
      key += char(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// Returns the leftmost field whose normalised text is one of the headings, or -1. When two columns
// would qualify, such as "Signal" and "Net", the first one in the row is used.
template <size_t N>
int column_of(const std::vector<std::string>& fields, const char* const (&headings)[N]) {
  for (size_t k = 0; k < fields.size(); ++k)
    if (std::find(std::begin(headings), std::end(headings), heading_key(fields[k])) != std::end(headings))
      return int(k);
  return -1;
}

// The fields of one line, quoted as spreadsheets quote them ("a, b" is one
// field; "" inside quotes is a quote). Returns why it cannot be split, or
// an empty string.
std::string split_fields(const std::string& line, char delimiter, std::vector<std::string>& fields) {
  fields.clear();
  size_t at = 0;
  while (true) {
    std::string field;
    while (at < line.size() && (line[at] == ' ' || (line[at] == '\t' && delimiter != '\t'))) ++at;
    if (at < line.size() && line[at] == '"') {
      for (++at;; ++at) {
        if (at >= line.size()) return "a quoted field does not end on its line";
        if (line[at] == '"') {
          // A doubled quote stands for one quote character and the field goes on; a single one
          // closes it.
          if (at + 1 < line.size() && line[at + 1] == '"') {
            field += '"';
            ++at;
            continue;
          }
          ++at;
          break;
        }
        field += line[at];
      }
      while (at < line.size() && (line[at] == ' ' || (line[at] == '\t' && delimiter != '\t'))) ++at;
      if (at < line.size() && line[at] != delimiter) return "text after a quoted field's closing quote";
      fields.push_back(field);
    } else {
      const size_t end = std::min(line.find(delimiter, at), line.size());
      fields.push_back(trimmed(line.substr(at, end - at)));
      at = end;
    }
    if (at >= line.size()) return std::string();
    // After a trailing delimiter the loop runs once more and adds an empty field, so "A1," gives
    // two fields and column positions stay true.
    ++at;  // the delimiter
  }
}

// A line outside quotes holds the delimiter.
bool holds_delimiter(const std::string& line, char delimiter) {
  // A doubled quote flips this twice, which leaves the state as it was, so no special case is
  // needed for it.
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == delimiter && !quoted) return true;
  }
  return false;
}

// One data row, kept until the whole table is read, because the row index of its letters depends
// on the letters of every other ball.
struct TableBall {
  std::string letters;
  int64_t column = 0;  // from 1
  std::string name;
  int64_t line = 0;
};

// Reads a table in two stages. Lines are skipped until take_header finds the header row and fixes
// the delimiter and both column indices; each later line goes through take_ball into balls_. Once
// the input ends, build turns the collected balls into a map. A reader holds the state of one
// table, so each table needs a fresh one.
class PinTableReader {
 public:
  PinTableReader(std::string label, int64_t memory_budget) : label_(std::move(label)), budget_(memory_budget) {}
  BallMap read(std::istream& in);

 private:
  [[noreturn]] void refuse(int64_t line, const std::string& what) const {
    throw RouteError(label_ + " line " + std::to_string(line) + ": " + what);
  }
  // Whether the line is the header row; refuses a header row with only one
  // of the two columns.
  bool take_header(const std::string& line, int64_t at);
  void take_ball(const std::string& line, int64_t at);
  BallMap build();

  std::string label_;
  int64_t budget_;
  // The delimiter, both columns and ball_heading_ are set together by take_header, and take_ball
  // relies on them.
  char delimiter_ = 0;
  int ball_column_ = -1, name_column_ = -1;
  std::string ball_heading_;
  // Doubles as the reader's state: 0 means that the header is still being looked for.
  int64_t header_line_ = 0;
  // Scratch space overwritten by every split, so anything needed later must be copied out of it.
  std::vector<std::string> fields_;
  std::vector<TableBall> balls_;
};

bool PinTableReader::take_header(const std::string& line, int64_t at) {
  // With each delimiter the line holds, the split with both columns and the
  // most fields is the header.
  bool ball_named = false, name_named = false;
  // Only a strictly wider split replaces the current choice, so on a tie the delimiter listed
  // first in kDelimiters stays.
  size_t widest = 0;
  for (char d : kDelimiters) {
    // A delimiter that occurs only inside quotes, or whose split fails, is passed over rather than
    // refused, since another one may still fit the line.
    if (!holds_delimiter(line, d) || !split_fields(line, d, fields_).empty()) continue;
    const int ball = column_of(fields_, kBallHeadings), name = column_of(fields_, kNameHeadings);
    ball_named = ball_named || ball >= 0;
    name_named = name_named || name >= 0;
    if (ball >= 0 && name >= 0 && fields_.size() > widest) {
      widest = fields_.size();
      delimiter_ = d;
      ball_column_ = ball;
      name_column_ = name;
      ball_heading_ = fields_[size_t(ball)];
    }
  }
  if (widest > 0) {
    header_line_ = at;
    return true;
  }
  // Seeing just one of the two columns means a faulty header, and refusing here names its line
  // instead of reading on to the end for a header that never comes.
  if (!ball_named && !name_named) return false;  // a title line above the table
  refuse(at, ball_named ? std::string("the header row has no name column (") + kNameList + ")"
                        : std::string("the header row has no ball column (") + kBallList + ")");
}

void PinTableReader::take_ball(const std::string& line, int64_t at) {
  const std::string problem = split_fields(line, delimiter_, fields_);
  if (!problem.empty()) refuse(at, problem);
  // A row of empty fields, such as ",,,", is spacing and not a ball without a name.
  if (std::all_of(fields_.begin(), fields_.end(), [](const std::string& f) { return f.empty(); })) return;
  if (size_t(ball_column_) >= fields_.size() || fields_[size_t(ball_column_)].empty())
    refuse(at, "no ball name in the column \"" + ball_heading_ + "\"");
  const std::string& text = fields_[size_t(ball_column_)];
  TableBall ball;
  if (!split_ball_name(text, ball.letters, ball.column))
    refuse(at, "ball name \"" + text.substr(0, 40) + "\" is not row letters and a column number (A1, AA12)");
  // A row that ends before the name column gives an empty name. needs_no_route is false for that,
  // so the ball becomes a signal ball.
  ball.name = size_t(name_column_) < fields_.size() ? fields_[size_t(name_column_)] : std::string();
  ball.line = at;
  balls_.push_back(std::move(ball));
}

BallMap PinTableReader::read(std::istream& in) {
  std::string line;
  int64_t at = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines are counted too, so that messages give the line's true place in the
    // file.
    ++at;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A UTF-8 byte order mark would otherwise become part of the first heading and keep it from
    // matching.
    if (at == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    // The line itself is split: a tab may lead to an empty first field.
    const std::string text = trimmed(line);
    if (text.empty() || text[0] == '#') continue;
    if (header_line_ == 0) {
      take_header(line, at);
      continue;
    }
    take_ball(line, at);
  }
  // getline stops the same way at the end of input and on a read error; without this test a partly
  // read table would pass as a whole one.
  if (in.bad()) throw RouteError("cannot read " + label_);
  if (header_line_ == 0)
    refuse(1, std::string("no header row naming a ball column (") + kBallList + ") and a name column (" + kNameList +
                  ")");
  return build();
}

BallMap PinTableReader::build() {
  if (balls_.empty()) refuse(header_line_, "the table names no ball");
  BallMap map;
  // One left-out letter anywhere and the whole table is lettered A..Z.
  for (const TableBall& b : balls_) map.plain_letters = map.plain_letters || uses_left_out_letter(b.letters);
  // The route file's copy of the map keeps the table's names.
  if (map.plain_letters) map.header_lines.push_back("letters plain");
  // Rows can be worked out only now that the lettering is settled: J is row 8 in the usual
  // alphabet but row 9 in the plain one. The vector runs parallel to balls_.
  std::vector<int> rows(balls_.size());
  int64_t nx = 0, ny = 0;
  for (size_t k = 0; k < balls_.size(); ++k) {
    rows[k] = row_of_letters(balls_[k].letters, map.plain_letters);
    if (rows[k] < 0) refuse(balls_[k].line, "row \"" + balls_[k].letters + "\" is beyond the row lettering");
    nx = std::max(nx, balls_[k].column);
    ny = std::max<int64_t>(ny, int64_t(rows[k]) + 1);
    // Checking as the extent grows names the ball that makes the map too large, and does so before
    // anything of that size is allocated.
    const std::string problem = map_size_problem(nx, ny, true, budget_);
    if (!problem.empty()) refuse(balls_[k].line, problem);
  }
  map.node_x = int(nx);
  map.node_y = int(ny);
  // Positions the table does not mention stay kNone, which also lets the loop below recognise a
  // repeated ball.
  map.kinds.assign(size_t(nx * ny), BallKind::kNone);
  map.signal_names.assign(size_t(nx * ny), std::string());
  for (size_t k = 0; k < balls_.size(); ++k) {
    TableBall& b = balls_[k];
    // Positions are numbered column by column. With four rows, B3 is at (3 - 1) * 4 + 1 = 9.
    const size_t id = size_t(b.column - 1) * size_t(ny) + size_t(rows[k]);
    if (map.kinds[id] != BallKind::kNone) {
      // Lines count from 1, so 0 can stand for not found. The search over earlier balls runs only
      // on the way to a refusal.
      int64_t first = 0;
      for (size_t e = 0; e < k && first == 0; ++e)
        if (balls_[e].column == b.column && rows[e] == rows[k]) first = balls_[e].line;
      refuse(b.line, "ball " + map.name(int(b.column - 1), rows[k]) + " is given twice (first on line " +
                         std::to_string(first) + ")");
    }
    // The kind must be taken from the name before the next statement moves the name away.
    map.kinds[id] = needs_no_route(b.name) ? BallKind::kNoRoute : BallKind::kSignal;
    map.signal_names[id] = std::move(b.name);
  }
  if (map.signal_balls() == 0)
    refuse(header_line_, "the table names no signal ball: every ball is power, ground or not connected");
  return map;
}

}  // namespace

// Ignores case and surrounding blanks. The supply names match as prefixes, so "vddio" needs no
// route, while NC and DNU must be the whole name, so "NCS" remains a signal.
bool needs_no_route(const std::string& signal_name) {
  std::string up = trimmed(signal_name);
  for (char& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
  for (const char* prefix : {"GND", "VSS", "VCC", "VDD"})
    if (up.compare(0, 3, prefix) == 0) return true;
  return up == "NC" || up == "DNU";
}

BallMap read_pin_table(std::istream& in, const std::string& file_label, int64_t memory_budget) {
  return PinTableReader(file_label, memory_budget).read(in);
}
