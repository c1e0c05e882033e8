/*
 * Builds a BallMap from text handed over line by line. add_line() waits for the "balls" line and
 * then passes each line that is not skipped to add_header() or add_row(); after the last line,
 * finish() turns the stored rows into kinds, checks the rules against the array's size and moves
 * the map out. Line numbers are kept for messages and also serve as marks, with 0 meaning not seen
 * yet. Faults go through refuse(), which throws, so code after such a check can rely on what it
 * checked.
 */
#include "model/balls/ball_map_reader.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

#include "model/balls/board_length.h"
#include "model/balls/map_size.h"
#include "model/geometry/route.h"

namespace {

// The order must match Key, because add_header() turns an index here into a Key. The four lengths
// come first, as add_length() and check_rules() rely on.
const char* const kKeyWords[] = {"pitch", "pad", "track", "space", "interval", "tracks", "layers", "letters"};

// A line's text for a message: quoted, cut short, control bytes escaped.
std::string shown(const std::string& text) {
  std::string out = "\"";
  for (size_t k = 0; k < text.size() && k < 40; ++k) {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    // Escaping keeps a message on one line. The byte is unsigned, so bytes from 0x80 up are not
    // negative and do not pass for control bytes.
    if (c < 0x20 || c == 0x7f) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      out += code;
    } else {
      out += char(c);
    }
  }
  return out + (text.size() > 40 ? "...\"" : "\"");
}

// What the stream takes for white space between words.
const char kBlanks[] = " \t\v\f\r";

std::string trimmed(const std::string& s) {
  const size_t begin = s.find_first_not_of(kBlanks);
  if (begin == std::string::npos) return std::string();
  return s.substr(begin, s.find_last_not_of(kBlanks) + 1 - begin);
}

// The words of a line that trimmed() left non-empty: at least one.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  for (size_t at = line.find_first_not_of(kBlanks); at != std::string::npos; at = line.find_first_not_of(kBlanks, at)) {
    // The last word has no blank after it; min() turns npos into the line's length, and the next
    // search from there ends the loop.
    const size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

bool is_row_char(char c) { return c == 'o' || c == 'g' || c == '.'; }

}  // namespace

// `first_line_number` must be at least 1, since a stored line of 0 means not seen.
BallMapReader::BallMapReader(std::string file_label, int64_t first_line_number, int64_t memory_budget)
    : label_(std::move(file_label)), line_(first_line_number), memory_budget_(memory_budget) {}

void BallMapReader::refuse(int64_t line, const std::string& what) const {
  throw RouteError(label_ + " line " + std::to_string(line) + ": " + what);
}

void BallMapReader::add_line(std::string raw) {
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  // A byte order mark, as editors on some systems write one.
  if (balls_line_ == 0 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
  const std::string line = trimmed(raw);
  // Skipped lines still count, so messages give the line an editor shows.
  if (line.empty() || line[0] == '#') {
    ++line_;
    return;
  }
  if (balls_line_ == 0) {
    // The whole trimmed line must match, so "balls 3" is refused too.
    if (line != "balls") refuse(line_, "a ball map begins with a line \"balls\", not " + shown(line));
    balls_line_ = line_++;
    return;
  }
  const std::vector<std::string> words = words_of(line);
  // A single word is a row unless it is a key word, so a lone "interval" is told that its value is
  // missing rather than that "i" is an unknown character. No key word is made only of o, g and
  // dots, so no valid row is lost. A row with blanks inside has several words and is refused as a
  // header line.
  if (words.size() > 1 || std::find(std::begin(kKeyWords), std::end(kKeyWords), words[0]) != std::end(kKeyWords))
    add_header(words);
  else
    add_row(line);
  ++line_;
}

void BallMapReader::add_header(const std::vector<std::string>& words) {
  const auto* found = std::find(std::begin(kKeyWords), std::end(kKeyWords), words[0]);
  if (found == std::end(kKeyWords))
    refuse(line_, shown(words[0]) +
                      " is no header line (pitch, pad, track, space, interval, tracks, layers, letters) nor a row of o, g and .");
  const Key key = Key(found - std::begin(kKeyWords));
  if (first_row_line_ != 0)
    refuse(line_, "\"" + words[0] + "\" after the first row (line " + std::to_string(first_row_line_) +
                      "): header lines come before the rows");
  if (key_line_[key] != 0)
    refuse(line_, "\"" + words[0] + "\" given twice (first on line " + std::to_string(key_line_[key]) + ")");
  // kKeys stands for no rival key; only interval and tracks exclude each other.
  const Key other = key == kInterval ? kTracks : key == kTracks ? kInterval : kKeys;
  if (other != kKeys && key_line_[other] != 0)
    refuse(line_, "both \"interval\" and \"tracks\" (line " + std::to_string(key_line_[other]) +
                      "): a map gives one of them");
  key_line_[key] = line_;
  switch (key) {
    case kInterval:
      // The grid's coordinate range bounds it once the rows are known.
      map_.interval = int(whole_number(words, 1, INT_MAX));
      // Written from the parsed value, so "interval 05" is kept as "interval 5".
      map_.header_lines.push_back("interval " + std::to_string(map_.interval));
      return;
    case kTracks:
      // One less than INT_MAX, so that the interval tracks + 1 still fits an int.
      map_.tracks = int(whole_number(words, 0, INT_MAX - 1));
      map_.header_lines.push_back("tracks " + std::to_string(map_.tracks));
      return;
    case kLayers:
      // Routes record their board layer in a byte.
      if (words.size() == 2 && words[1] == "auto") {
        map_.layers = BallMap::kAutoLayers;
        map_.header_lines.push_back("layers auto");
      } else {
        map_.layers = int(whole_number(words, 1, 255));
        map_.header_lines.push_back("layers " + std::to_string(map_.layers));
      }
      return;
    case kLetters:
      // Ball names of a pin table that uses the letters the usual
      // lettering leaves out, as its route file repeats the map.
      if (words.size() != 2 || (words[1] != "plain" && words[1] != "usual"))
        refuse(line_, "\"letters\" takes \"plain\" (rows A..Z) or \"usual\" (no I, O, Q, S, X, Z)");
      map_.plain_letters = words[1] == "plain";
      map_.header_lines.push_back("letters " + words[1]);
      return;
    default:
      add_length(key, words);
  }
}

void BallMapReader::add_length(Key key, const std::vector<std::string>& words) {
  const std::string& word = words[0];
  std::string number, unit;
  if (words.size() == 3) {
    number = words[1];
    unit = words[2];
  } else if (words.size() == 2) {
    // "0.8mm": the unit written onto the number.
    const size_t end = words[1].find_first_not_of("0123456789.");
    // "0.8mm" splits into "0.8" and "mm". With no other character `end` is npos, the number takes
    // the whole word and the missing unit is refused.
    number = words[1].substr(0, end);
    unit = end == std::string::npos ? std::string() : words[1].substr(end);
    if (unit.empty()) refuse(line_, "\"" + word + "\" needs a unit, mm or um: " + shown(words[1]));
  } else {
    refuse(line_, "\"" + word + "\" takes a length and its unit, such as \"" + word + " 0.8 mm\"");
  }
  int64_t nm = 0;
  const std::string problem = parse_board_length(number, unit, nm);
  if (!problem.empty()) refuse(line_, word + ": " + problem);
  // Indexed by key, so the order must be that of the first four Key values.
  int64_t* field[] = {&map_.pitch_nm, &map_.pad_nm, &map_.track_nm, &map_.space_nm};
  *field[key] = nm;
  map_.header_lines.push_back(word + " " + number + " " + unit);
}

int64_t BallMapReader::whole_number(const std::vector<std::string>& words, int64_t least, int64_t most) const {
  // The two INT_MAX limits only keep the value within an int, so the message leaves them out and
  // names the lower bound alone.
  const std::string range = most == INT_MAX || most == INT_MAX - 1
                                ? "a whole number of at least " + std::to_string(least)
                                : "a whole number from " + std::to_string(least) + " to " + std::to_string(most);
  const std::string& word = words[0];
  if (words.size() != 2) refuse(line_, "\"" + word + "\" takes one value, " + range);
  const std::string& text = words[1];
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') refuse(line_, word + " " + shown(text) + " is not " + range);
    // Stops growing at INT_MAX + 1, which exceeds each limit used here. However many digits
    // follow, the product cannot overflow, and 99999999999 ends as 2147483648 and is refused.
    value = std::min<int64_t>(value * 10 + (c - '0'), int64_t(INT_MAX) + 1);
  }
  if (text.empty() || value < least || value > most) refuse(line_, word + " " + text + " is not " + range);
  return value;
}

void BallMapReader::add_row(const std::string& row) {
  for (size_t k = 0; k < row.size(); ++k)
    if (!is_row_char(row[k]))
      refuse(line_, "unknown character " + shown(std::string(1, row[k])) + " in column " + std::to_string(k + 1) +
                        ": a row holds o (signal ball), g (no route) and . (no ball)");
  if (first_row_line_ == 0) first_row_line_ = line_;
  if (!rows_.empty() && row.size() != rows_[0].size())
    refuse(line_, "rows differ in length: this one has " + std::to_string(row.size()) + " positions, the first (line " +
                      std::to_string(first_row_line_) + ") " + std::to_string(rows_[0].size()));
  // Checked with this row counted in but before it is stored, so an oversized map stops at the
  // first row that does not fit instead of being read to its end.
  const std::string problem = map_size_problem(int64_t(row.size()), int64_t(rows_.size()) + 1, false, memory_budget_);
  if (!problem.empty()) refuse(line_, problem);
  rows_.push_back(row);
}

void BallMapReader::check_grid(int64_t line, int64_t interval, const std::string& what) const {
  // The grid's far corner k * (n + 1) must be a coordinate.
  const int64_t most = std::max(map_.node_x, map_.node_y) + 1;
  // Divides instead of multiplying, so the test itself cannot overflow. For a 1x1 map `most` is 2
  // and the limit 1073741823, so interval 1500000000 is refused.
  if (interval > (int64_t(INT_MAX) - 1) / most)
    refuse(line, what + " puts the grid of a " +
                               std::to_string(map_.node_x) + "x" + std::to_string(map_.node_y) +
                               " map past the coordinate range");
}

// Needs node_x and node_y, so finish() calls it once the rows are counted.
void BallMapReader::check_rules() {
  if (map_.interval > 0) check_grid(key_line_[kInterval], map_.interval, "interval " + std::to_string(map_.interval));
  // T tracks between neighbouring balls take an interval of T + 1.
  if (map_.tracks >= 0) check_grid(key_line_[kTracks], int64_t(map_.tracks) + 1, "tracks " + std::to_string(map_.tracks));
  if (key_line_[kPitch] != 0 && key_line_[kPad] != 0 && map_.pad_nm >= map_.pitch_nm)
    refuse(std::max(key_line_[kPitch], key_line_[kPad]), "the pad is not smaller than the pitch: pads would touch");
  if (!key_line_[kPitch] || !key_line_[kPad] || !key_line_[kTrack] || !key_line_[kSpace]) return;
  // The latest of the four length lines, where the set of rules became complete.
  const int64_t last = *std::max_element(key_line_, key_line_ + kSpace + 1);
  const int64_t room = map_.pitch_nm - map_.pad_nm - map_.space_nm;
  // A room of exactly 0 is allowed and gives 0 tracks.
  if (room < 0)
    refuse(last, "the rules leave no room between balls: pitch - pad - space is " + std::to_string(room) +
                     " nm, so the track count (pitch - pad - space) / (track + space) is negative");
  // Rounds down: pitch 1.0, pad 0.4, track 0.1 and space 0.1 mm leave 500000 nm, and 500000 /
  // 200000 gives 2.
  const int64_t tracks = room / (map_.track_nm + map_.space_nm);
  if (tracks > INT_MAX - 1) refuse(last, "the rules allow more tracks between balls than a grid can hold");
  check_grid(last, tracks + 1, "the " + std::to_string(tracks) + " tracks the rules allow");
  map_.rule_tracks = int(tracks);
}

// Call it once, after the last line: it moves the map out of the reader.
BallMap BallMapReader::finish() {
  if (balls_line_ == 0) refuse(line_, "the file ends before its \"balls\" line");
  if (rows_.empty()) refuse(balls_line_, "the map has no rows of balls");
  map_.node_x = int(rows_[0].size());
  map_.node_y = int(rows_.size());
  map_.kinds.assign(size_t(map_.node_x) * size_t(map_.node_y), BallKind::kNone);
  for (int j = 0; j < map_.node_y; ++j)
    for (int i = 0; i < map_.node_x; ++i) {
      const char c = rows_[size_t(j)][size_t(i)];
      // The text runs row by row but kinds column by column, so with two rows the third character
      // of the first row goes to 2 * 2 + 0 = 4.
      map_.kinds[size_t(i) * size_t(map_.node_y) + size_t(j)] =
          c == 'o' ? BallKind::kSignal : c == 'g' ? BallKind::kNoRoute : BallKind::kNone;
    }
  rows_.clear();
  // clear() alone keeps the vector's capacity; this asks for that memory back too.
  rows_.shrink_to_fit();
  // Counts from kinds, so it has to follow the loop that fills them.
  if (map_.signal_balls() == 0) refuse(balls_line_, "the map has no signal ball (o)");
  check_rules();
  return std::move(map_);
}
