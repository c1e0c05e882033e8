#include "model/text/path_list.h"

#include <cstdint>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal integer with optional sign starting at token[pos], as
// strtol does, but never past the end of the token. No digits read as 0.
// False when the value does not fit in 32 bits.
bool read_int(const std::string& token, size_t pos, int32_t& value) {
  size_t p = pos;
  bool negative = false;
  while (p < token.size() && (token[p] == ' ' || token[p] == '\t')) ++p;
  if (p < token.size() && (token[p] == '+' || token[p] == '-')) negative = token[p++] == '-';
  int64_t v = 0;
  for (; p < token.size() && is_digit(token[p]); ++p) {
    v = v * 10 + (token[p] - '0');
    if (v > int64_t(INT32_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = int32_t(v);
  return true;
}

// Skips a strict integer (optional sign, one digit or more) at token[p];
// false when there is none.
bool skip_strict_int(const std::string& token, size_t& p) {
  if (p < token.size() && (token[p] == '+' || token[p] == '-')) ++p;
  size_t digits = p;
  while (p < token.size() && is_digit(token[p])) ++p;
  return p > digits;
}

}  // namespace

bool read_vertex_groups(const std::string& token, std::vector<Vertex>& points) {
  // Each group is "(x,y)": x starts one past p; y starts after the first
  // comma from there; the group ends at the next ')'. The characters at p
  // and between groups are skipped unexamined, as the format allows.
  size_t p = 0;
  while (p < token.size()) {
    int32_t x = 0, y = 0;
    size_t comma = token.find(',', p + 1);
    if (comma == std::string::npos) return false;
    size_t close = token.find(')', comma + 1);
    if (close == std::string::npos) return false;
    if (!read_int(token, p + 1, x) || !read_int(token, comma + 1, y)) return false;
    points.push_back(Vertex(x, y));
    p = close + 2;
  }
  return !token.empty();
}

std::string vertex_groups_problem(const std::string& token) {
  size_t p = 0, group = 1;
  while (p < token.size()) {
    size_t start = p;
    bool ok = token[p] == '(';
    ++p;
    ok = ok && skip_strict_int(token, p) && p < token.size() && token[p++] == ',';
    ok = ok && skip_strict_int(token, p) && p < token.size() && token[p++] == ')';
    if (!ok) {
      size_t end = token.find(')', start);
      std::string shown = token.substr(start, end == std::string::npos ? 12 : end + 1 - start);
      if (shown.size() > 24) shown = shown.substr(0, 24) + "...";
      return "group " + std::to_string(group) + " \"" + shown +
             "\" is not (x,y) with two whole numbers";
    }
    ++p;  // the separator
    ++group;
  }
  return std::string();
}
