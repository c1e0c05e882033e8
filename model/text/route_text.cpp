#include "model/text/route_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <string>

#include "model/text/path_list.h"
#include "model/text/route_file_writer.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The whitespace-separated words of a line, as a stream reads them.
void split(const std::string& line, std::vector<std::string>& words) {
  words.clear();
  size_t p = 0;
  while (true) {
    while (p < line.size() && is_blank(line[p])) ++p;
    if (p == line.size()) return;
    const size_t start = p;
    while (p < line.size() && !is_blank(line[p])) ++p;
    words.push_back(line.substr(start, p - start));
  }
}

std::string ordinal(int64_t n) {
  const int64_t last_two = n % 100, last = n % 10;
  const char* suffix = last_two >= 11 && last_two <= 13 ? "th"
                       : last == 1                      ? "st"
                       : last == 2                      ? "nd"
                       : last == 3                      ? "rd"
                                                        : "th";
  return std::to_string(n) + suffix;
}

std::string route_text(size_t k) { return "route " + std::to_string(k + 1); }

// A shortened quote of a line for an error message.
std::string quoted(const std::string& text) {
  const size_t kShown = 40;
  return "\"" + (text.size() > kShown ? text.substr(0, kShown) + "..." : text) + "\"";
}

// Reads the lines of a route file, counting them; a final "\r" is dropped
// so that a file that passed through a CRLF system reads the same.
class Lines {
 public:
  explicit Lines(std::istream& in) : in_(in) {}
  bool next() {
    if (!std::getline(in_, text)) return false;
    ++number;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return true;
  }
  [[noreturn]] void damaged(const std::string& what) const {
    throw RouteTextError("line " + std::to_string(number) + ": " + what);
  }
  std::string text;
  int64_t number = 0;

 private:
  std::istream& in_;
};

// A whole number of 32 bits written as the route file writes it.
bool parse_int32(const std::string& word, int32_t& value) {
  size_t p = word[0] == '-' ? 1 : 0;
  if (p == word.size() || word.size() - p > 10) return false;
  int64_t v = 0;
  for (; p < word.size(); ++p) {
    if (word[p] < '0' || word[p] > '9') return false;
    v = v * 10 + (word[p] - '0');
  }
  if (word[0] == '-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = int32_t(v);
  return true;
}

// Reads the point at words[at], words[at + 1] of record `kind` of route k.
Vertex point_of(const Lines& lines, const std::vector<std::string>& words, size_t at, size_t k) {
  Vertex v;
  if (!parse_int32(words[at], v.x) || !parse_int32(words[at + 1], v.y))
    lines.damaged(route_text(k) + ": \"" + words[at] + " " + words[at + 1] +
                  "\" is not a grid point (two whole numbers)");
  return v;
}

// One record as read: its line and its words.
struct Record {
  int64_t line;
  std::vector<std::string> words;
};

// The next line that is not blank; false at the end of the file.
bool next_filled(Lines& lines, std::vector<std::string>& words) {
  while (lines.next()) {
    split(lines.text, words);
    if (!words.empty()) return true;
  }
  return false;
}

// Reads one route's records, its input record being the current line
// (blank lines between them are skipped). Returns them, for the comparison
// with the records written from the points.
std::vector<Record> read_records(Lines& lines, size_t k, Path& path) {
  std::vector<std::string> words;
  std::vector<Record> records;
  split(lines.text, words);
  if (words.empty() || words[0] != "input")
    lines.damaged("expected the input record of " + route_text(k) + " or an empty line, found " +
                  quoted(lines.text));
  if (words.size() != 8) lines.damaged(route_text(k) + ": an input record has 7 numbers");
  std::vector<Vertex> points;
  points.push_back(point_of(lines, words, 1, k));
  records.push_back({lines.number, words});
  if (!next_filled(lines, words)) lines.damaged(route_text(k) + " ends without its output record");
  if (words[0] == "line") {
    if (words.size() < 7 || words.size() % 2 == 0)
      lines.damaged(route_text(k) + ": a line record has two midpoints around one corner or more");
    for (size_t at = 3; at + 2 < words.size(); at += 2) points.push_back(point_of(lines, words, at, k));
    records.push_back({lines.number, words});
    if (!next_filled(lines, words)) lines.damaged(route_text(k) + " ends without its output record");
  }
  if (words[0] != "output")
    lines.damaged("expected the line or output record of " + route_text(k) + ", found " +
                  quoted(lines.text));
  if (words.size() != 8) lines.damaged(route_text(k) + ": an output record has 7 numbers");
  points.push_back(point_of(lines, words, 1, k));
  path.assign(points.begin(), points.end());
  records.push_back({lines.number, words});
  return records;
}

// Whether `word` is a decimal number: a sign, digits with at most one
// point among them, and an exponent ("-1.5e+06").
bool is_number(const std::string& word) {
  size_t p = word.size() > 0 && (word[0] == '-' || word[0] == '+') ? 1 : 0;
  size_t digits = 0;
  bool point = false;
  for (; p < word.size() && (std::isdigit(static_cast<unsigned char>(word[p])) || (word[p] == '.' && !point)); ++p) {
    point = point || word[p] == '.';
    digits += word[p] != '.';
  }
  if (digits == 0) return false;
  if (p < word.size() && (word[p] == 'e' || word[p] == 'E')) {
    ++p;
    if (p < word.size() && (word[p] == '-' || word[p] == '+')) ++p;
    const size_t exponent = p;
    while (p < word.size() && std::isdigit(static_cast<unsigned char>(word[p]))) ++p;
    if (p == exponent) return false;
  }
  return p == word.size();
}

// For a record that does not agree with its points: the first field the
// writer fills with a number (width, midpoints, a repeated point) that
// holds no number, as a problem text, or empty.
std::string not_a_number(const std::vector<std::string>& words, size_t k) {
  const bool line_record = words[0] == "line";
  const std::string record = "the " + words[0] + " record";
  for (size_t i = 1; i < words.size(); ++i) {
    const bool midpoint = line_record ? (i <= 2 || i + 2 >= words.size()) : i >= 6;
    const bool width = !line_record && i == 3;
    const bool point = !line_record && (i == 4 || i == 5);
    if (is_number(words[i]) && (!point || words[i].find_first_of(".eE") == std::string::npos)) continue;
    if (width) return route_text(k) + ": the width field of " + record + " holds " + quoted(words[i]) + ", not a number";
    if (midpoint)
      return route_text(k) + ": a midpoint field of " + record + " holds " + quoted(words[i]) + ", not a number";
    if (point)
      return route_text(k) + ": \"" + words[4] + " " + words[5] + "\" is not a grid point (two whole numbers)";
  }
  return std::string();
}

// Whether `word` reads as exactly the midpoint of a and b (a decimal text
// the writer's 6 significant digits may have rounded).
bool exact_midpoint(const std::string& word, int64_t a, int64_t b) {
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  return end == word.c_str() + word.size() && !word.empty() && value == double(a + b) * 0.5;
}

// Whether the words read agree with those the writer makes of the path:
// every word the same, except that a midpoint may also be given exactly.
bool agrees(const std::vector<std::string>& read, const std::vector<std::string>& written, const Path& path,
            bool first_record, bool last_record) {
  if (read.size() != written.size()) return false;
  const Vertex p0 = path.front(), p1 = *path.at(1), q0 = path.before_back(), q1 = path.back();
  // Where the midpoints stand: the first segment's in the input record and
  // at the line record's start, the last segment's at its end and in the
  // output record.
  const size_t n = read.size();
  for (size_t i = 0; i < n; ++i) {
    if (read[i] == written[i]) continue;
    const bool line_record = read[0] == "line";
    const bool first_mid = (first_record && !line_record && (i == 6 || i == 7)) || (line_record && (i == 1 || i == 2));
    const bool last_mid = (last_record && (i == 6 || i == 7)) || (line_record && (i == n - 2 || i == n - 1));
    const bool along_x = line_record ? (i == 1 || i == n - 2) : i == 6;
    auto coordinate = [along_x](const Vertex& v) { return int64_t(along_x ? v.x : v.y); };
    if (first_mid && exact_midpoint(read[i], coordinate(p0), coordinate(p1))) continue;
    if (last_mid && exact_midpoint(read[i], coordinate(q0), coordinate(q1))) continue;
    return false;
  }
  return true;
}

// Reads route k, whose input record is the current line, into `path` and
// compares its records with those `writer` makes of its points. Returns
// the first record that does not agree, as a problem, or an empty string;
// throws RouteTextError for records that cannot be read.
std::string read_route(Lines& lines, size_t k, Path& path, RouteFileWriter& writer, std::string& written,
                       std::vector<std::string>& written_words) {
  const std::vector<Record> records = read_records(lines, k, path);
  written.clear();
  writer.records(path);
  writer.flush();
  // Name the first record that differs.
  size_t w = 0;
  for (size_t r = 0; r < records.size(); ++r) {
    const size_t w_end = std::min(written.find('\n', w), written.size());
    const std::string expected = written.substr(w, w_end - w);
    split(expected, written_words);
    const bool last = r + 1 == records.size();
    if (!agrees(records[r].words, written_words, path, r == 0, last) || (last && w_end != written.size())) {
      const std::string unreadable = not_a_number(records[r].words, k);
      return "line " + std::to_string(records[r].line) + ": " +
             (!unreadable.empty() ? unreadable
                                  : route_text(k) + ": the record does not agree with its points; expected " +
                                        quoted(expected));
    }
    w = w_end + 1;
  }
  return std::string();
}

// After a damaged route that began on line `route_start`: moves to the
// input record that begins the next route (the current line, when the
// damaged route stopped at it) and returns true, or false at the end.
bool skip_to_input_record(Lines& lines, std::vector<std::string>& words, int64_t route_start) {
  if (lines.number != route_start) {
    split(lines.text, words);
    if (!words.empty() && words[0] == "input") return true;
  }
  while (lines.next()) {
    split(lines.text, words);
    if (!words.empty() && words[0] == "input") return true;
  }
  return false;
}

// Tells `progress` where the stream stands every few thousand lines.
void tell(std::istream& in, int64_t line, const std::function<void(int64_t)>& progress) {
  if (progress && line % 4096 == 0) progress(int64_t(in.tellg()));
}

}  // namespace

std::string place_text(const RoutePlace& place) {
  std::string text = "line " + std::to_string(place.line);
  if (place.on_line > 1) text += ", " + ordinal(place.nth) + " route on the line";
  return text;
}

RoutePoints LoadedRoutes::points(const std::vector<Path>& paths, size_t k, std::vector<Vertex>& buffer) const {
  if (route_file) return RoutePoints(paths[k], buffer);
  return RoutePoints(raw_.data() + raw_begin_[k], raw_begin_[k + 1] - raw_begin_[k]);
}

void LoadedRoutes::add_path_list_route(const std::vector<Vertex>& points, RoutePlace place) {
  Path path;
  for (const Vertex& v : points) path.append(v);
  paths.push_back(std::move(path));
  raw_.insert(raw_.end(), points.begin(), points.end());
  raw_begin_.push_back(raw_.size());
  places.push_back(place);
}

bool looks_like_route_file(std::istream& in) {
  const std::istream::pos_type start = in.tellg();
  std::string word;
  const bool route_file = bool(in >> word) && word == "width";
  in.clear();
  in.seekg(start);
  return route_file;
}

void read_path_list(std::istream& in, LoadedRoutes& routes, const std::function<void(int64_t)>& progress) {
  std::string line;
  std::vector<std::string> tokens;
  std::vector<Vertex> points;
  for (int64_t number = 1; std::getline(in, line); ++number) {
    tell(in, number, progress);
    split(line, tokens);
    for (size_t t = 0; t < tokens.size(); ++t) {
      const RoutePlace place{number, int32_t(t + 1), int32_t(tokens.size())};
      const std::string name = route_text(routes.paths.size());
      points.clear();
      if (!read_vertex_groups(tokens[t], points))
        throw RouteTextError(place_text(place) + ": " + name + " is not a list of (x,y) groups");
      const std::string problem = vertex_groups_problem(tokens[t]);
      if (!problem.empty()) throw RouteTextError(place_text(place) + ": " + name + ": " + problem);
      routes.add_path_list_route(points, place);
    }
  }
}

void read_route_file(std::istream& in, LoadedRoutes& routes, const std::function<void(int64_t)>& progress) {
  routes.route_file = true;
  Lines lines(in);
  std::vector<std::string> words;
  if (!next_filled(lines, words) || words != std::vector<std::string>{"width", "0.15"}) {
    lines.number = 1;
    const bool unreadable = words.size() == 2 && words[0] == "width" && !is_number(words[1]);
    lines.damaged("the route file's header \"width 0.15\" is missing" +
                  (unreadable ? ": its width " + quoted(words[1]) + " is not a number" : std::string()));
  }
  // Every route's records are compared with what the writer makes of its
  // points: the repeated points and midpoints must agree with them.
  std::string written;
  RouteFileWriter writer([&written](const char* data, size_t size) {
    written.append(data, size);
    return true;
  }, 4096);
  std::vector<std::string> written_words;
  std::vector<std::string> problems;
  // Whether lines.text is the input record of the next route, read while
  // a damaged route was skipped.
  bool next_route_read = false;
  while (next_route_read || lines.next()) {
    next_route_read = false;
    tell(in, lines.number, progress);
    const size_t k = routes.paths.size();
    const int64_t start = lines.number;
    routes.places.push_back(RoutePlace{lines.number, 1, 1});
    routes.paths.emplace_back();
    split(lines.text, words);
    routes.blank.push_back(words.empty());
    if (words.empty()) continue;
    try {
      const std::string disagrees = read_route(lines, k, routes.paths.back(), writer, written, written_words);
      if (!disagrees.empty()) problems.push_back(disagrees);
    } catch (const RouteTextError& e) {
      // Named, then skipped up to the next input record, where reading
      // goes on: every damaged route of the file is named in one run.
      problems.push_back(e.what());
      next_route_read = skip_to_input_record(lines, words, start);
    }
  }
  if (!problems.empty()) throw RouteTextError(std::move(problems));
}
