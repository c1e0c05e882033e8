/*
 * Turns the text of a layered route file into a map, its interval, the routes with their layers
 * and the balls not escaped. The lines are held in memory and passed through once in file order:
 * header, layer sections, map, unescaped lines. Each stage takes the index of its first line, and
 * the layer and map stages return the index where they stopped, leaving that line for the next.
 * The map has to be complete before the unescaped lines, because their names are resolved against
 * its size and lettering. Faults are thrown as RouteError with the file's own line numbers.
 */
#include "model/layers/layered_route_file.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "model/balls/ball_map_reader.h"
#include "model/balls/ball_names.h"
#include "model/geometry/route.h"
#include "model/layers/layer_map.h"
#include "model/text/route_text.h"

namespace {

std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool filled(const std::string& line) { return line.find_first_not_of(" \t") != std::string::npos; }

// Good for one file: the constructor takes in the lines and `read` moves the result out, so it may
// be called only once.
class LayeredReader {
 public:
  LayeredReader(std::istream& in, std::string label, int64_t budget) : label_(std::move(label)), budget_(budget) {
    for (std::string line; std::getline(in, line);) {
      // Drops the carriage return of a CR LF file, so that it does not show up in messages or in
      // the lines handed to the other readers.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_.push_back(line);
    }
  }

  LayeredRouteFile read() {
    size_t at = 0;
    while (at < lines_.size() && !filled(lines_[at])) ++at;
    // Compared word by word as text: spacing is free, but another spelling of the number, such as
    // 0.150, is refused.
    if (at == lines_.size() || words_of(lines_[at]) != std::vector<std::string>{"width", "0.15"})
      refuse(at, "the route file's header \"width 0.15\" is missing");
    ++at;
    // Starting from 0 makes the first layer line have to be "layer 1".
    int layer = 0;
    while (at < lines_.size()) {
      const std::vector<std::string> words = words_of(lines_[at]);
      if (words.empty()) {
        ++at;
        continue;
      }
      if (words[0] == "balls") break;
      if (words[0] != "layer") refuse(at, "expected a layer line before the routes, found " + shown(lines_[at]));
      layer = layer_number(at, words, layer);
      at = read_layer(at + 1, layer);
    }
    if (at == lines_.size()) refuse(at, "the map's lines are missing after the routes");
    at = read_map(at);
    read_unescaped(at);
    return std::move(out_);
  }

 private:
  [[noreturn]] void refuse(size_t index, const std::string& what) const {
    throw RouteError(label_ + " line " + std::to_string(index + 1) + ": " + what);
  }
  static std::string shown(const std::string& text) {
    return "\"" + text.substr(0, 40) + (text.size() > 40 ? "...\"" : "\"");
  }

  int layer_number(size_t at, const std::vector<std::string>& words, int previous) const {
    // At most three digits, so std::stoi cannot overflow. Anything malformed becomes 0, which
    // never equals `previous + 1`, so one comparison catches both bad and out-of-order numbers.
    const bool digits = words.size() == 2 && !words[1].empty() && words[1].size() <= 3 &&
                        words[1].find_first_not_of("0123456789") == std::string::npos;
    const int n = digits ? std::stoi(words[1]) : 0;
    if (n != previous + 1)
      refuse(at, "expected the line \"layer " + std::to_string(previous + 1) + "\", found " + shown(lines_[at]));
    return n;
  }

  // The routes from line index `begin` to the next layer or map line, read
  // by the route file's own reader behind a header of its own: its line
  // numbers are shifted to the file's, its routes counted in the layer.
  size_t read_layer(size_t begin, int layer) {
    size_t end = begin;
    while (end < lines_.size()) {
      const std::vector<std::string> words = words_of(lines_[end]);
      if (!words.empty() && (words[0] == "layer" || words[0] == "balls")) break;
      ++end;
    }
    std::string text = "width 0.15\n";
    for (size_t k = begin; k < end; ++k) text += lines_[k] + "\n";
    std::istringstream section(text);
    LoadedRoutes loaded;
    const int64_t shift = int64_t(begin) - 1;
    try {
      read_route_file(section, loaded);
    } catch (const RouteTextError& e) {
      // "line N: what" of the section, N shifted to the file's.
      const std::string what = e.what();
      const size_t colon = what.find(": ");
      const std::string number = colon != std::string::npos && what.compare(0, 5, "line ") == 0
                                     ? what.substr(5, colon - 5)
                                     : std::string();
      // Up to 18 digits fit a 64-bit integer, so std::stoll cannot throw. A message without a
      // usable number is passed on with the layer alone.
      if (number.empty() || number.size() > 18 || number.find_first_not_of("0123456789") != std::string::npos)
        throw RouteError(label_ + " layer " + std::to_string(layer) + ": " + what);
      throw RouteError(label_ + " line " + std::to_string(std::stoll(number) + shift) + ": layer " +
                       std::to_string(layer) + ", " + what.substr(colon + 2));
    }
    for (size_t k = 0; k < loaded.paths.size(); ++k) {
      if (loaded.blank[k]) continue;
      LayeredRoutes::Entry e;
      e.path = std::move(loaded.paths[k]);
      e.layer = layer;
      RoutePlace place = loaded.places[k];
      // Shifted as well, so that faults the check finds later name the line in the whole file.
      place.line += shift;
      e.place = place_text(place);
      out_.routes.routes.push_back(std::move(e));
    }
    return end;
  }

  // The map's lines up to the first unescaped line.
  size_t read_map(size_t at) {
    const size_t balls_line = at;
    BallMapReader reader(label_, int64_t(at) + 1, budget_);
    for (; at < lines_.size(); ++at) {
      const std::vector<std::string> words = words_of(lines_[at]);
      if (!words.empty() && words[0] == "unescaped") break;
      reader.add_line(lines_[at]);
    }
    out_.map = reader.finish();
    out_.interval = layered_interval(out_.map);
    // Reported at the `balls` line, since the fault lies in the map as a whole and not in one of
    // its lines.
    if (out_.interval < 1) refuse(balls_line, "the map gives no interval or tracks for its layers");
    return at;
  }

  void read_unescaped(size_t at) {
    for (; at < lines_.size(); ++at) {
      const std::vector<std::string> words = words_of(lines_[at]);
      if (words.empty() || words[0][0] == '#') continue;
      if (words[0] != "unescaped" || words.size() != 2)
        refuse(at, "expected a line \"unescaped NAME\", found " + shown(lines_[at]));
      const int id = ball_of_name(words[1]);
      if (id < 0) refuse(at, "\"" + words[1] + "\" names no ball of the map");
      out_.routes.unescaped.push_back(id);
    }
  }

  // Accepts letters followed by a column number from 1 without leading zeros; returns -1 for
  // anything else or a ball outside the map. On a 3 x 3 map A3 is row 0, column 2, so its id is 2
  // * 3 + 0 = 6. Needs `out_.map` to be filled in.
  int ball_of_name(const std::string& name) const {
    size_t letters = 0;
    while (letters < name.size() && std::isalpha(static_cast<unsigned char>(name[letters]))) ++letters;
    const std::string digits = name.substr(letters);
    // Six digits at most keep std::stoi in range, and refusing a leading 0 keeps the column from
    // becoming -1, so only its upper bound is tested below.
    if (letters == 0 || digits.empty() || digits.size() > 6 ||
        digits.find_first_not_of("0123456789") != std::string::npos || digits[0] == '0')
      return -1;
    const int row = row_of_letters(name.substr(0, letters), out_.map.plain_letters);
    const int column = std::stoi(digits) - 1;
    if (row < 0 || row >= out_.map.node_y || column >= out_.map.node_x) return -1;
    return column * out_.map.node_y + row;
  }

  std::string label_;
  int64_t budget_;
  std::vector<std::string> lines_;
  LayeredRouteFile out_;
};

}  // namespace

bool is_layered_route_file(std::istream& in) {
  const std::istream::pos_type start = in.tellg();
  std::string a, b, c;
  const bool layered = bool(in >> a >> b >> c) && a == "width" && b == "0.15" && c == "layer";
  // A short file leaves the stream failed, and seekg does nothing on a failed stream, so the state
  // is cleared before the position is put back.
  in.clear();
  in.seekg(start);
  return layered;
}

LayeredRouteFile read_layered_route_file(std::istream& in, const std::string& file_label, int64_t memory_budget) {
  return LayeredReader(in, file_label, memory_budget).read();
}
