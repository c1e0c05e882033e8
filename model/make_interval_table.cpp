// Build step: turns the compact interval table (model/interval_table.txt)
// into the C++ initializer of the constant 1001 x 1001 table, so that the
// program needs no file at run time.
//
// Input lines (blank lines and lines starting with '#' are skipped):
//   row N V R1 R2 ...   node_x = N: the interval at node_y = 3 is V and it
//                       rises by 1 at each listed node_y (3 < R1 < R2 ... <= N);
//                       node_y runs from 3 to N, the mirror entries follow
//   extra N M K         the single entry [N][M] = K (and its mirror)
// Entries with a count of 1 or 2 are 1 for every other count up to 1000.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kSize = 1001;

bool fail(int line, const std::string& why) {
  std::cerr << "interval table line " << line << ": " << why << std::endl;
  return false;
}

bool set_entry(std::vector<int>& table, int a, int b, int k) {
  if (a < 1 || b < 1 || a >= kSize || b >= kSize || k < 1) return false;
  table[a * kSize + b] = k;
  table[b * kSize + a] = k;
  return true;
}

bool parse(std::istream& in, std::vector<int>& table) {
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::istringstream words(text);
    std::string kind;
    if (!(words >> kind) || kind[0] == '#') continue;
    if (kind == "row") {
      int n, value;
      if (!(words >> n >> value) || n < 3 || n >= kSize || value < 1) return fail(line, "bad row header");
      std::vector<int> rises;
      for (int r; words >> r;) rises.push_back(r);
      if (!words.eof()) return fail(line, "bad rise column");
      int previous = 3;
      for (int r : rises) {
        if (r <= previous || r > n) return fail(line, "rise columns must increase within 4..node_x");
        previous = r;
      }
      size_t next = 0;
      for (int m = 3; m <= n; ++m) {
        if (next < rises.size() && rises[next] == m) ++value, ++next;
        set_entry(table, n, m, value);
      }
    } else if (kind == "extra") {
      int n, m, k;
      if (!(words >> n >> m >> k) || !set_entry(table, n, m, k)) return fail(line, "bad extra entry");
    } else {
      return fail(line, "unknown record '" + kind + "'");
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_interval_table TABLE.txt OUTPUT.inc" << std::endl;
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "cannot open " << argv[1] << std::endl;
    return 1;
  }
  std::vector<int> table(kSize * kSize, 0);
  for (int a = 1; a < kSize; ++a)
    for (int b = 1; b <= 2; ++b) set_entry(table, a, b, 1);
  if (!parse(in, table)) return 1;

  std::string out_name = argv[2], tmp_name = out_name + ".tmp";
  std::FILE* out = std::fopen(tmp_name.c_str(), "w");
  if (!out) {
    std::cerr << "cannot write " << tmp_name << std::endl;
    return 1;
  }
  for (int a = 0; a < kSize; ++a) {
    std::fputc('{', out);
    for (int b = 0; b < kSize; ++b) std::fprintf(out, b ? ",%d" : "%d", table[a * kSize + b]);
    std::fputs("},\n", out);
  }
  bool ok = std::fclose(out) == 0 && std::rename(tmp_name.c_str(), out_name.c_str()) == 0;
  if (!ok) std::cerr << "cannot write " << out_name << std::endl;
  return ok ? 0 : 1;
}
