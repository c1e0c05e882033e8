/*
 * Turns the text of a vector picture back into absolute integer polylines grouped by layer, and
 * brings polylines to a form that can be compared. The reader scans tags from left to right,
 * keeping the current colour and layer as it goes, so groups must come before the shapes they
 * govern and definitions before the references to them. Path data goes through a small number
 * scanner that feeds a command loop. Failures are reported through an error string, next to
 * whatever was read up to then.
 */
#include "testing/svg_readback.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace {

// The value of attribute `name` in the element text `element`.
std::string attribute(const std::string& element, const std::string& name) {
  // The leading blank keeps `d` from matching inside `id="` and `width` inside `stroke-width="`.
  const std::string key = " " + name + "=\"";
  const size_t at = element.find(key);
  if (at == std::string::npos) return std::string();
  const size_t from = at + key.size();
  return element.substr(from, element.find('"', from) - from);
}

// Reads numbers of path data; false at anything else.
class Numbers {
 public:
  explicit Numbers(const std::string& d) : d_(d) {}
  void skip_blanks() {
    while (at_ < d_.size() && (d_[at_] == ' ' || d_[at_] == ',')) ++at_;
  }
  bool next_is_number() {
    skip_blanks();
    return at_ < d_.size() && (d_[at_] == '-' || std::isdigit(static_cast<unsigned char>(d_[at_])));
  }
  // Parsing stops at the first character that is no digit, so "3-4" reads as 3, then -4, without a
  // separator. On false, `v` keeps its value.
  bool read(int64_t& v) {
    if (!next_is_number()) return false;
    char* end;
    v = std::strtoll(d_.c_str() + at_, &end, 10);
    at_ = size_t(end - d_.c_str());
    return true;
  }
  bool done() {
    skip_blanks();
    return at_ >= d_.size();
  }
  // Does not check for the end: call it only after done() returned false, which also leaves the
  // position on a character that is not blank.
  char command() { return d_[at_++]; }

 private:
  // A reference, so the string must outlive the reader.
  const std::string& d_;
  size_t at_ = 0;
};

}  // namespace

std::vector<SvgPolyline> parse_path_data(const std::string& d, std::string& error) {
  std::vector<SvgPolyline> lines;
  Numbers in(d);
  int64_t x = 0, y = 0, start_x = 0, start_y = 0;
  char command = 0;
  // A command stays in force while numbers follow: "m1 2 3 4v5z" gives (1,2), (4,6), (4,11),
  // (1,2).
  while (!in.done()) {
    if (!in.next_is_number()) command = in.command();
    else if (command == 'm') command = 'l';  // numbers after a move draw lines
    else if (command == 'M' || command == 'z' || command == 0)
      return error = "numbers without a command", lines;
    int64_t a = 0, b = 0;
    switch (command) {
      case 'M':
      case 'm':
        if (!in.read(a) || !in.read(b)) return error = "a move needs two numbers", lines;
        x = command == 'M' ? a : x + a;
        y = command == 'M' ? b : y + b;
        start_x = x;
        start_y = y;
        lines.push_back({{x, y}});
        // Skips the push below, since the new polyline already holds its first point.
        continue;
      case 'h':
        if (!in.read(a)) return error = "h needs a number", lines;
        x += a;
        break;
      case 'v':
        if (!in.read(b)) return error = "v needs a number", lines;
        y += b;
        break;
      case 'l':
        if (!in.read(a) || !in.read(b)) return error = "l needs two numbers", lines;
        x += a;
        y += b;
        break;
      case 'z':
        x = start_x;
        y = start_y;
        break;
      default:
        return error = std::string("unknown command ") + command, lines;
    }
    if (lines.empty()) return error = "a line before the first move", lines;
    lines.back().push_back({x, y});
  }
  return lines;
}

SvgReadback read_svg(const std::string& text) {
  SvgReadback r;
  const size_t svg = text.find("<svg ");
  if (svg == std::string::npos) return r.error = "no svg element", r;
  const std::string head = text.substr(svg, text.find('>', svg) - svg);
  r.width = attribute(head, "width");
  r.height = attribute(head, "height");
  std::map<std::string, std::vector<SvgPolyline>> shapes;  // by id
  std::string colour;
  bool in_defs = false;
  for (size_t at = text.find('<', svg + 1); at != std::string::npos; at = text.find('<', at + 1)) {
    const std::string element = text.substr(at, text.find('>', at) - at);
    auto is = [&element](const char* start) { return element.rfind(start, 0) == 0; };
    if (is("<defs")) in_defs = true;
    if (is("</defs")) in_defs = false;
    if (is("<g transform=")) r.transform = attribute(element, "transform");
    if (is("<g fill=\"none\""))
      r.layers.push_back({attribute(element, "stroke-width"), attribute(element, "stroke-linecap"), {}, {}});
    if (is("<g stroke=")) colour = attribute(element, "stroke");
    std::vector<SvgPolyline> lines;
    if (is("<path ")) {
      lines = parse_path_data(attribute(element, "d"), r.error);
      if (!r.error.empty()) return r;
      // A definition draws nothing by itself; its lines wait here until a reference places them.
      if (in_defs) {
        shapes[attribute(element, "id")] = lines;
        continue;
      }
    } else if (is("<use ")) {
      // substr(1) drops the leading '#' of the reference.
      auto shape = shapes.find(attribute(element, "xlink:href").substr(1));
      if (shape == shapes.end()) return r.error = "a reference to no shape", r;
      const int64_t x = std::stoll(attribute(element, "x")), y = std::stoll(attribute(element, "y"));
      lines = shape->second;
      // Shifts a copy, so the stored shape can be placed again: point (1,2) used at x=10, y=20
      // becomes (11,22).
      for (SvgPolyline& line : lines)
        for (SvgPoint& p : line) p = {p.first + x, p.second + y};
    } else {
      continue;
    }
    if (r.layers.empty()) return r.error = "a shape outside the layers", r;
    for (SvgPolyline& line : lines) {
      r.layers.back().colours.push_back(colour);
      r.layers.back().polylines.push_back(std::move(line));
    }
  }
  return r;
}

SvgPolyline canonical_line(const SvgPolyline& line) {
  SvgPolyline out;
  for (const SvgPoint& p : line) {
    if (!out.empty() && out.back() == p) continue;
    if (out.size() >= 2) {
      const SvgPoint& a = out[out.size() - 2];
      const SvgPoint& b = out.back();
      const int64_t ux = b.first - a.first, uy = b.second - a.second;
      const int64_t vx = p.first - b.first, vy = p.second - b.second;
      // Cross product zero means parallel, dot product above zero the same direction. After (0,0),
      // (2,0), the point (5,0) replaces (2,0); a following (4,0) doubles back and is kept as a
      // turn.
      if (ux * vy == uy * vx && ux * vx + uy * vy > 0) {
        out.back() = p;
        continue;
      }
    }
    out.push_back(p);
  }
  if (out.size() == 1) out.push_back(out[0]);  // a line of length zero
  SvgPolyline reversed(out.rbegin(), out.rend());
  // Only the direction is normalised: a closed line keeps its starting corner.
  return std::min(out, reversed);
}
