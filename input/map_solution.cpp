/*
 * Finds the ball map at the end of a route file, reads it and matches the routes to its balls.
 * map_lines_offset searches backwards for the line "balls", and read_map_lines starts from such an
 * offset and returns the map with the unescaped lines behind it. map_routes_interval settles the
 * spacing k, by which ball (i, j) stands at (k * (i + 1), k * (j + 1)). assign_map_routes and
 * check_ball_points use k to turn grid points back into balls, and share the ball id i * node_y +
 * j with name_unescaped_balls. Wrong routes are added to a report, while malformed unescaped lines
 * throw RouteError.
 */
#include "input/map_solution.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <numeric>
#include <ostream>

#include "model/balls/ball_map_reader.h"
#include "model/balls/ball_names.h"
#include "model/geometry/route.h"

namespace {

bool starts_with(const std::string& text, const char* word) { return text.rfind(word, 0) == 0; }

// Whether a line can stand among a route file's map lines (a header line,
// a row, an unescaped line, a comment): before the first that cannot, the
// routes end, so the search looks no further back.
bool map_line(const std::string& line) {
  // Route records begin with letters too, so without this test the next one would take them for
  // header lines and the search would run on through the routes.
  if (line.empty() || starts_with(line, "input ") || starts_with(line, "line ") || starts_with(line, "output ") ||
      starts_with(line, "width"))
    return false;
  if (line[0] == '#' || std::isalpha(static_cast<unsigned char>(line[0]))) return true;
  // Reached by rows that begin with a dot or a blank; a path list's line begins with "(" and fails
  // here.
  return line.find_first_not_of("og. \t") == std::string::npos;
}

// std::getline and the backward search split at the line feed only, so a file with CR LF line ends
// leaves a carriage return on each line.
std::string drop_cr(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

// Returns the byte offset at which the last "balls" line starts, or -1 if there is none, the file
// is empty or a read fails. Reading from the end means that a long list of routes is not read
// through just to find the map.
int64_t map_lines_offset(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) return -1;
  in.seekg(0, std::ios::end);
  const int64_t size = int64_t(in.tellg());
  if (size <= 0) return -1;
  // Blocks from the end; `tail` holds the bytes after the last line end
  // seen so far, from a line's start.
  const int64_t kBlock = int64_t(1) << 16;
  std::string tail;
  int64_t end = size;
  // A file that ends with a line end: its last line is the one before.
  bool skip_final_end = true;
  while (end > 0) {
    const int64_t begin = std::max<int64_t>(0, end - kBlock);
    std::string block(size_t(end - begin), '\0');
    in.seekg(begin);
    if (!in.read(&block[0], std::streamsize(block.size()))) return -1;
    // Joins the start of a line in this block to the rest of it kept from the later block. tail[0]
    // now lies at file offset `begin`, which is why begin + from is an offset in the file.
    tail = block + tail;
    // `stop` is one past the end of the line being looked at. For "g\nballs\n" it starts at 8,
    // drops to 7 for the final line end, the line end before is at 1, and the line from 2 to 7 is
    // "balls".
    size_t stop = tail.size();
    if (skip_final_end && !tail.empty() && tail.back() == '\n') --stop;
    skip_final_end = false;
    // Every whole line in `tail`, last first.
    while (true) {
      // With stop at 0, stop - 1 would wrap round and search the whole of `tail` again.
      const size_t nl = stop == 0 ? std::string::npos : tail.rfind('\n', stop - 1);
      if (nl == std::string::npos && begin > 0) break;  // the line may start in an earlier block
      const size_t from = nl == std::string::npos ? 0 : nl + 1;
      const std::string line = drop_cr(tail.substr(from, stop - from));
      if (line == "balls") return begin + int64_t(from);
      // Having no line end before it at this point means that this was the file's first line, so
      // nothing is left to search.
      if (!map_line(line) || nl == std::string::npos) return -1;
      stop = nl;
    }
    // Drops the lines already judged and keeps the one whose start is still unknown.
    tail.resize(stop);
    end = begin;
  }
  return -1;
}

// `offset` is the byte where the map starts and `first_line` the number of that line in the file,
// used only for messages and by the reader. Lines go to the BallMapReader up to the first one that
// starts with "unescaped"; after that only unescaped lines, comments and blank lines are accepted.
MapLines read_map_lines(const std::string& file_name, int64_t offset, int64_t first_line,
                        const std::string& file_label, int64_t memory_budget) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw RouteError("cannot read " + file_label);
  in.seekg(offset);
  BallMapReader reader(file_label, first_line, memory_budget);
  MapLines lines;
  // Names are kept as letters and column until the end, because the row that the letters mean
  // depends on plain_letters, which is settled only once all names and the whole map are read.
  struct Named {
    std::string letters;
    int column;
    int64_t line;
  };
  std::vector<Named> named;
  std::string text;
  int64_t number = first_line;
  bool in_map = true;
  for (; std::getline(in, text); ++number) {
    text = drop_cr(text);
    if (in_map && !starts_with(text, "unescaped")) {
      reader.add_line(text);
      continue;
    }
    // Never set back, so a map row after an unescaped line is refused instead of being added to
    // the map.
    in_map = false;
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text[first] == '#') continue;
    const std::string where = file_label + " line " + std::to_string(number) + ": ";
    std::string word, name, extra;
    {
      // Splits off two words. At the end of the text q is npos, for which substr takes the rest;
      // `extra` only marks that a third word exists.
      size_t p = first, q = text.find_first_of(" \t", p);
      word = text.substr(p, q - p);
      p = q == std::string::npos ? q : text.find_first_not_of(" \t", q);
      q = p == std::string::npos ? p : text.find_first_of(" \t", p);
      if (p != std::string::npos) name = text.substr(p, q - p);
      if (q != std::string::npos && text.find_first_not_of(" \t", q) != std::string::npos) extra = "x";
    }
    if (word != "unescaped" || name.empty() || !extra.empty())
      throw RouteError(where + "expected \"unescaped NAME\" after the ball map, got \"" + text + "\"");
    size_t digits = 0;
    while (digits < name.size() && std::isalpha(static_cast<unsigned char>(name[digits]))) ++digits;
    const std::string letters = name.substr(0, digits), number_text = name.substr(digits);
    // At most 9 digits keeps the number within an int, so the std::stoi calls below cannot
    // overflow.
    const bool numeric = !number_text.empty() && number_text.size() <= 9 &&
                         std::all_of(number_text.begin(), number_text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (letters.empty() || !numeric || std::stoi(number_text) < 1)
      throw RouteError(where + "\"" + name + "\" is not a ball's name (a row's letters and a column number, as C7)");
    named.push_back({letters, std::stoi(number_text), number});
  }
  if (in.bad()) throw RouteError("cannot read " + file_label);
  lines.map = reader.finish();
  // The row lettering leaves some letters out; a map read from a pin
  // table that uses them names its rows with the plain alphabet.
  for (const Named& n : named) lines.map.plain_letters = lines.map.plain_letters || uses_left_out_letter(n.letters);
  // A second pass, since a single name with a left-out letter changes how the letters of all the
  // names are read.
  for (const Named& n : named) {
    const int row = row_of_letters(n.letters, lines.map.plain_letters);
    if (row < 0)
      throw RouteError(file_label + " line " + std::to_string(n.line) + ": \"" + n.letters + std::to_string(n.column) +
                       "\" is not a ball's name");
    // Columns count from 1 in the file and from 0 here, so C7 gives 6. Whether the position lies
    // in the map is left to assign_map_routes, which reports it.
    lines.unescaped.push_back({n.column - 1, row, n.line});
  }
  return lines;
}

// Takes the interval the map states, or else its tracks plus one. With neither, it collects
// candidates from the routes and picks the one that puts the most route starts on signal balls.
int64_t map_routes_interval(const BallMap& map, const std::vector<Path>& routes) {
  if (map.interval > 0) return map.interval;
  if (map.tracks >= 0) return int64_t(map.tracks) + 1;
  int64_t max_x = 0, max_y = 0, divisor = 0;
  for (const Path& p : routes) {
    if (p.empty()) continue;
    max_x = std::max<int64_t>(max_x, p.back().x);
    max_y = std::max<int64_t>(max_y, p.back().y);
    // The gcd of 0 and n is n, so starting from 0 leaves the first route's values unchanged.
    divisor = std::gcd(divisor, std::gcd(int64_t(std::abs(p.front().x)), int64_t(std::abs(p.front().y))));
  }
  std::vector<int64_t> candidates;
  // A route that reaches the far border ends at k * (node_x + 1): with 3 columns and a largest x
  // of 8, k is 8 / 4 = 2.
  if (max_x > 0 && max_x % (map.node_x + 1) == 0) candidates.push_back(max_x / (map.node_x + 1));
  if (max_y > 0 && max_y % (map.node_y + 1) == 0) candidates.push_back(max_y / (map.node_y + 1));
  // Every divisor of the starts' common divisor, largest first: where no
  // route reaches a far border (one route leaving to the left), the starts
  // may share a factor the interval does not have.
  std::vector<int64_t> small;
  for (int64_t d = 1; d * d <= divisor; ++d)
    if (divisor % d == 0) small.push_back(d);
  // For a divisor of 12, `small` holds 1, 2, 3; this adds 12, 6, 4 and the loop below 3, 2, 1. For
  // 4 that loop skips 2, which is its own partner.
  for (int64_t d : small) candidates.push_back(divisor / d);
  for (auto d = small.rbegin(); d != small.rend(); ++d)
    if (*d * *d != divisor) candidates.push_back(*d);
  int64_t routed = 0;
  for (const Path& p : routes) routed += !p.empty();
  int64_t best = candidates.empty() ? 1 : candidates[0], best_count = -1;
  for (int64_t k : candidates) {
    int64_t count = 0;
    for (const Path& p : routes) {
      if (p.empty()) continue;
      const int64_t x = p.front().x, y = p.front().y;
      if (x <= 0 || y <= 0 || x % k || y % k || x / k > map.node_x || y / k > map.node_y) continue;
      count += map.at(int(x / k - 1), int(y / k - 1)) == BallKind::kSignal;
    }
    // Strictly greater, so on a tie the earlier candidate stays: the border's values come first,
    // then the larger divisors.
    if (count > best_count) {
      best = k;
      best_count = count;
    }
    if (best_count == routed) break;  // no later candidate can do better
  }
  return best;
}

// Returns for each ball id the index of its route, or -1. The first valid route of a ball keeps it
// and later ones are only reported. k must be above 0, as it divides every start.
std::vector<int64_t> assign_map_routes(const MapLines& lines, int64_t k, const std::vector<Path>& routes,
                                       const std::function<std::string(size_t)>& place, ProblemReport& report) {
  const BallMap& map = lines.map;
  std::vector<int64_t> owner(size_t(map.node_x) * size_t(map.node_y), -1);
  auto point = [](const Vertex& v) { return "(" + std::to_string(v.x) + "," + std::to_string(v.y) + ")"; };
  for (size_t r = 0; r < routes.size(); ++r) {
    const Path& p = routes[r];
    if (p.empty()) continue;
    const int64_t x = p.front().x, y = p.front().y;
    // The tests for above 0 are needed because 0 is a multiple of k as well and would give index
    // -1.
    const bool on_ball = x > 0 && y > 0 && x % k == 0 && y % k == 0 && x / k <= map.node_x && y / k <= map.node_y;
    if (!on_ball) {
      report.add(place(r) + ": the route starts at " + point(p.front()) + ", where the map has no ball");
      continue;
    }
    const int i = int(x / k - 1), j = int(y / k - 1);
    const size_t id = size_t(i) * size_t(map.node_y) + size_t(j);
    const BallKind kind = map.at(i, j);
    if (kind == BallKind::kNone)
      report.add(place(r) + ": the route starts at " + map.name(i, j) + ", a position without a ball");
    else if (kind == BallKind::kNoRoute)
      report.add(place(r) + ": the route starts at " + map.name(i, j) + ", a ball that needs no route");
    else if (owner[id] >= 0)
      report.add(place(r) + ": a second route of ball " + map.name(i, j) + " (the first at " +
                 place(size_t(owner[id])) + ")");
    else
      owner[id] = int64_t(r);
  }
  // The line on which each ball was first listed as unescaped, with 0 for not listed.
  std::vector<int64_t> listed(owner.size(), 0);
  for (const UnescapedLine& u : lines.unescaped) {
    const std::string at = "line " + std::to_string(u.line) + ": ";
    if (u.i < 0 || u.j < 0 || u.i >= map.node_x || u.j >= map.node_y) {
      report.add(at + "unescaped " + map.name(u.i, u.j) + " names no position of the " + std::to_string(map.node_x) +
                 "x" + std::to_string(map.node_y) + " map");
      continue;
    }
    const size_t id = size_t(u.i) * size_t(map.node_y) + size_t(u.j);
    const std::string name = map.name(u.i, u.j);
    if (map.at(u.i, u.j) != BallKind::kSignal)
      report.add(at + "unescaped " + name + " is not a signal ball");
    else if (owner[id] >= 0)
      report.add(at + "ball " + name + " is listed as unescaped but has a route (" + place(size_t(owner[id])) + ")");
    else if (listed[id] > 0)
      report.add(at + "ball " + name + " is listed as unescaped twice (first at line " + std::to_string(listed[id]) + ")");
    // Set even if the line was just reported, so the loop below does not also call that ball
    // missing.
    if (listed[id] == 0) listed[id] = u.line;
  }
  for (int j = 0; j < map.node_y; ++j)
    for (int i = 0; i < map.node_x; ++i) {
      const size_t id = size_t(i) * size_t(map.node_y) + size_t(j);
      if (map.at(i, j) == BallKind::kSignal && owner[id] < 0 && listed[id] == 0)
        report.add("ball " + map.name(i, j) + " has neither a route nor an unescaped line");
    }
  return owner;
}

// by_node is indexed by ball id, and `place` is called with that id here, not with a route's
// number as in assign_map_routes. At most one passed ball is reported for each route.
void check_ball_points(const BallMap& map, int64_t k, const std::vector<Path>& by_node,
                       const std::function<std::string(size_t)>& place, ProblemReport& report) {
  std::vector<Vertex> points;
  for (size_t id = 0; id < by_node.size(); ++id) {
    const Path& path = by_node[id];
    if (path.size() < 2) continue;
    // Undoes the id: with node_y = 3, id 5 is column 5 / 3 = 1 and row 5 % 3 = 2.
    const int own_i = int(id / size_t(map.node_y)), own_j = int(id % size_t(map.node_y));
    path.copy_to(points);
    // The first other ball the route passes, if any.
    int hit_i = -1, hit_j = -1;
    auto ball_at = [&](int64_t x, int64_t y) {
      if (x <= 0 || y <= 0 || x % k || y % k || x / k > map.node_x || y / k > map.node_y) return false;
      const int i = int(x / k - 1), j = int(y / k - 1);
      // The route's own ball does not count, but one that needs no route does, since only kNone is
      // passed over.
      if ((i == own_i && j == own_j) || map.at(i, j) == BallKind::kNone) return false;
      hit_i = i;
      hit_j = j;
      return true;
    };
    for (size_t s = 1; s < points.size() && hit_i < 0; ++s) {
      const Vertex a = points[s - 1], b = points[s];
      const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
      if (dx == 0 || dy == 0) {
        // Along a lattice row or column only its multiples of k hold balls.
        const bool along_x = dy == 0;
        const int64_t fixed = along_x ? a.y : a.x;
        if (fixed <= 0 || fixed % k) continue;
        const int64_t lo = along_x ? std::min(a.x, b.x) : std::min(a.y, b.y);
        const int64_t hi = along_x ? std::max(a.x, b.x) : std::max(a.y, b.y);
        const int64_t n = along_x ? map.node_x : map.node_y;
        // Starts at the first multiple of k not below lo, for example 8 for lo = 5 and k = 4, and
        // stays between the first and last ball, so the work depends on the balls passed and not
        // on the length. It counts upwards whichever way the route runs.
        for (int64_t v = std::max<int64_t>(k, (lo + k - 1) / k * k); v <= std::min(hi, k * n); v += k)
          if (along_x ? ball_at(v, fixed) : ball_at(fixed, v)) break;
      } else {
        // Diagonal and bent steps, which the solvers never make: unit by unit.
        const int64_t steps = std::max(std::abs(dx), std::abs(dy));
        for (int64_t t = 0; t <= steps; ++t)
          if (ball_at(a.x + dx * t / steps, a.y + dy * t / steps)) break;
      }
    }
    if (hit_i >= 0)
      report.add(place(id) + ": the route of " + map.name(own_i, own_j) + " passes the point of ball " +
                 map.name(hit_i, hit_j));
  }
}

// Returns the number of signal balls marked in `not_escaped`, which is indexed by ball id; ids
// past its end count as not marked. Nothing is written when the count is 0.
int64_t name_unescaped_balls(const BallMap& map, const std::vector<char>& not_escaped, std::ostream& out) {
  int64_t count = 0;
  for (int j = 0; j < map.node_y; ++j)
    for (int i = 0; i < map.node_x; ++i) {
      const size_t id = size_t(i) * size_t(map.node_y) + size_t(j);
      if (id >= not_escaped.size() || !not_escaped[id] || map.at(i, j) != BallKind::kSignal) continue;
      out << "ball " << map.name(i, j) << " did not escape\n";
      ++count;
    }
  if (count > 0) out << count << " of " << map.signal_balls() << " signal balls did not escape" << std::endl;
  return count;
}
