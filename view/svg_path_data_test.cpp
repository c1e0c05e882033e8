#include "view/svg_path_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Steps of path data: a move (absolute target), a line (relative), a close.
struct Step {
  char kind;  // 'M', 'l' or 'z'
  int64_t a, b;
};

std::string data_of(const std::vector<Step>& steps) {
  std::string text;
  ByteSink sink = [&text](const char* d, size_t n) {
    text.append(d, n);
    return true;
  };
  SvgText out(sink);
  SvgPathData d(out);
  for (const Step& s : steps) {
    if (s.kind == 'M') d.move_to(s.a, s.b);
    if (s.kind == 'l') d.line_by(s.a, s.b);
    if (s.kind == 'z') d.close();
  }
  EXPECT_TRUE(out.finish());
  EXPECT_EQ(d.size(), text.size());
  return text;
}

TEST(SvgPathDataTest, ShortestCommandsAndSeparators) {
  struct Case {
    std::vector<Step> steps;
    const char* text;
  } cases[] = {
      {{{'M', 3, 4}, {'l', 5, 0}, {'l', 0, -7}, {'l', 2, 2}}, "M3 4h5v-7l2 2"},
      // Diagonals repeat without their letter; a sign separates by itself.
      {{{'M', 0, 0}, {'l', 1, 1}, {'l', 1, -1}, {'l', -1, 1}}, "M0 0l1 1 1-1-1 1"},
      // Lines right after a relative move need no letter: l follows m.
      {{{'M', 9, 9}, {'l', 1, 0}, {'M', 10, 10}, {'l', 2, 2}}, "M9 9h1m0 1 2 2"},
      // The shorter of the absolute and the relative move; a tie is relative.
      {{{'M', 100, 100}, {'l', 0, 0}, {'M', 1, 2}, {'l', 0, 0}, {'M', 2, 1}}, "M100 100h0M1 2h0m1-1"},
      // After a close the current point is the subpath's start.
      {{{'M', 50, 50}, {'l', 2, 0}, {'l', 0, 2}, {'z', 0, 0}, {'M', 52, 50}}, "M50 50h2v2zm2 0"},
      // Numbers beyond 32 bits.
      {{{'M', 5000000000, -5000000000}, {'l', -5000000000, 0}}, "M5000000000-5000000000h-5000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(data_of(c.steps), c.text);
}

}  // namespace
