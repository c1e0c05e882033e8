#include "model/balls/ball_file.h"

#include <fstream>
#include <vector>

#include "model/util/available_memory.h"
#include "model/balls/ball_map_reader.h"
#include "model/geometry/route.h"

namespace {

// The lines a file's kind is told by: enough for a pin table's title lines.
constexpr int kKindLines = 64;
constexpr size_t kKindLineBytes = 4096;

std::string first_word(const std::string& line) {
  const size_t begin = line.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return std::string();
  const size_t end = line.find_first_of(" \t\r", begin);
  return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

bool blank_or_comment(const std::string& line) {
  const std::string word = first_word(line);
  return word.empty() || word[0] == '#';
}

bool holds_separator(const std::string& line) { return line.find_first_of(",;\t") != std::string::npos; }

// Whether a line's first non-blank character is '(': a path list's group.
bool starts_group(const std::string& line) {
  const size_t begin = line.find_first_not_of(" \t\r");
  return begin != std::string::npos && line[begin] == '(';
}

}  // namespace

bool is_ball_map_text(const std::string& first_line) { return first_word(first_line) == "balls"; }

bool is_pin_table(const std::string& first_line) {
  const std::string word = first_word(first_line);
  if (word.empty() || word == "width" || word == "balls" || starts_group(first_line)) return false;
  return holds_separator(first_line);
}

BallFileKind ball_file_kind(std::istream& in) {
  const std::istream::pos_type start = in.tellg();
  std::vector<std::string> lines;
  std::string line;
  for (int k = 0; k < kKindLines && in; ++k) {
    // A bounded read per line: a file of one long line is told apart too.
    line.clear();
    for (int c; line.size() < kKindLineBytes && (c = in.get()) != EOF && c != '\n';) line += char(c);
    if (k == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    lines.push_back(line);
    if (line.size() >= kKindLineBytes) break;
  }
  in.clear();
  in.seekg(start);
  BallFileKind kind = BallFileKind::kNone;
  for (const std::string& l : lines) {
    if (blank_or_comment(l)) continue;
    // The first line of content decides a route file, a path list and a map.
    const std::string word = first_word(l);
    if (word == "balls") return BallFileKind::kBallMap;
    if (word == "width" || starts_group(l)) return BallFileKind::kNone;
    break;
  }
  // A pin table may stand below title lines.
  for (const std::string& l : lines)
    if (!blank_or_comment(l) && holds_separator(l)) kind = BallFileKind::kPinTable;
  return kind;
}

BallMap read_ball_map(std::istream& in, const std::string& file_label, int64_t first_line_number,
                      int64_t memory_budget) {
  BallMapReader reader(file_label, first_line_number, memory_budget);
  for (std::string line; std::getline(in, line);) reader.add_line(std::move(line));
  if (in.bad()) throw RouteError("cannot read " + file_label);
  return reader.finish();
}

BallMap read_ball_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RouteError("cannot open ball map file \"" + path + "\"");
  switch (ball_file_kind(in)) {
    case BallFileKind::kBallMap:
      return read_ball_map(in, "ball map \"" + path + "\"", 1, available_memory_bytes());
    case BallFileKind::kPinTable:
      return read_pin_table(in, "pin table \"" + path + "\"", available_memory_bytes());
    default:
      throw RouteError("\"" + path + "\" is neither a ball map (first word \"balls\") nor a pin table");
  }
}
