#include "view/svg_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/test_routes.h"

namespace {

std::string svg_of(const Route& r, int width, int height) {
  std::string text;
  EXPECT_TRUE(write_svg_picture(r, width, height, [&](const char* d, size_t n) {
    text.append(d, n);
    return true;
  }));
  return text;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The worked example on 700 x 700 pixels: cells of 100, offsets 50,
// thickness 2, dots of radius 20. Route (2,4)->(0,4) runs from pixel
// (250, 450) to (50, 450) in the side colour (250, 250, 0) blue first;
// node (2,2) is the square 230..270 in (200, 75, 75), border dots in
// (200, 0, 0): red comes first in SVG.
TEST(SvgPictureTest, WorkedExampleBytes) {
  std::string dots;
  for (int c = 150; c <= 550; c += 100)
    dots += "<circle cx=\"" + std::to_string(c) + "\" cy=\"50\" r=\"20\"/>\n<circle cx=\"" +
            std::to_string(c) + "\" cy=\"650\" r=\"20\"/>\n";
  for (int c = 150; c <= 550; c += 100)
    dots += "<circle cx=\"50\" cy=\"" + std::to_string(c) + "\" r=\"20\"/>\n<circle cx=\"650\" cy=\"" +
            std::to_string(c) + "\" r=\"20\"/>\n";
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"700\" height=\"700\" "
      "viewBox=\"0 0 700 700\">\n"
      "<rect width=\"700\" height=\"700\" fill=\"rgb(255,255,255)\"/>\n"
      "<g transform=\"translate(0.5 0.5)\">\n"
      "<g fill=\"none\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n"
      "<g stroke=\"rgb(0,250,0)\">\n"
      "<polyline points=\"250,250 250,50\"/>\n"
      "</g>\n"
      "<g stroke=\"rgb(0,250,250)\">\n"
      "<polyline points=\"250,450 50,450\"/>\n"
      "<polyline points=\"450,250 650,250\"/>\n"
      "</g>\n"
      "<g stroke=\"rgb(0,250,0)\">\n"
      "<polyline points=\"450,450 550,450 550,650\"/>\n"
      "</g>\n"
      "</g>\n"
      "</g>\n"
      "<g fill=\"rgb(75,75,200)\">\n"
      "<rect x=\"230\" y=\"230\" width=\"41\" height=\"41\"/>\n"
      "<rect x=\"230\" y=\"430\" width=\"41\" height=\"41\"/>\n"
      "<rect x=\"430\" y=\"230\" width=\"41\" height=\"41\"/>\n"
      "<rect x=\"430\" y=\"430\" width=\"41\" height=\"41\"/>\n"
      "</g>\n"
      "<g transform=\"translate(0.5 0.5)\">\n"
      "<g fill=\"rgb(0,0,200)\">\n"
      "<circle cx=\"50\" cy=\"50\" r=\"20\"/>\n" +
      dots +
      "</g>\n"
      "</g>\n"
      "</svg>\n";
  EXPECT_EQ(svg_of(worked_example_route(), 700, 700), expected);
}

TEST(SvgPictureTest, UnroutedNodesThinLinesAndTinyDots) {
  FixedRoute r = worked_example_route();
  r.paths[3] = make_path({{4, 4}});
  // 14 pixels across 7 grid points: thickness 1, dot radius 0.
  std::string text = svg_of(r, 14, 14);
  EXPECT_EQ(count(text, "stroke-width=\"1\""), 1u);
  EXPECT_EQ(count(text, "<polyline"), 3u);
  EXPECT_EQ(count(text, "fill=\"rgb(0,0,200)\">\n<rect"), 1u);  // the unrouted node's own run
  EXPECT_EQ(count(text, "r=\"0.5\""), 1u + 2 * 5 + 2 * 5);
}

TEST(SvgPictureTest, RoutesInsideOnePixelKeepTwoPoints) {
  FixedRoute r;
  r.set_node(1, 1);
  r.grid_x = r.grid_y = 1001;
  r.paths = {make_path({{150, 150}, {150, 151}, {151, 151}})};
  std::string text = svg_of(r, 10, 10);
  EXPECT_NE(text.find("<polyline points=\"1,1 1,1\"/>"), std::string::npos) << text;
}

TEST(SvgPictureTest, NoGridDrawsOnlyTheBackground) {
  FixedRoute r = worked_example_route();
  r.grid_x = r.grid_y = 0;
  std::string text = svg_of(r, 30, 20);
  EXPECT_EQ(count(text, "<rect"), 1u);
  EXPECT_EQ(count(text, "<circle"), 0u);
  r.grid_x = r.grid_y = 7;
  r.paths.resize(1);  // fewer paths than nodes: only the one present is drawn
  EXPECT_EQ(count(svg_of(r, 70, 70), "<rect"), 2u);
}

TEST(SvgPictureTest, ChunksOfAboutAMegabyteAndARefusalStopsTheWriting) {
  FixedRoute r;
  r.set_node(150, 150);
  r.grid_x = r.grid_y = 151 * 2 + 1;
  r.paths.clear();
  for (int i = 0; i < 150; ++i)
    for (int j = 0; j < 150; ++j) r.paths.push_back(make_path({{2 * i + 2, 2 * j + 2}, {2 * i + 2, 0}}));
  std::vector<size_t> sizes;
  std::string whole;
  ASSERT_TRUE(write_svg_picture(r, 20000, 20000, [&](const char* d, size_t n) {
    sizes.push_back(n);
    whole.append(d, n);
    return true;
  }));
  ASSERT_GE(sizes.size(), 2u);
  for (size_t k = 0; k + 1 < sizes.size(); ++k) {
    EXPECT_GE(sizes[k], size_t(1) << 20);
    EXPECT_LT(sizes[k], (size_t(1) << 20) + 4096);
  }
  EXPECT_EQ(whole, svg_of(r, 20000, 20000));  // deterministic

  int calls = 0;
  EXPECT_FALSE(write_svg_picture(r, 20000, 20000, [&](const char*, size_t) {
    ++calls;
    return false;
  }));
  EXPECT_EQ(calls, 1);
}

TEST(SvgPictureTest, FileNamesThatAskForSvg) {
  struct Case {
    const char* name;
    bool svg;
  } cases[] = {{"a.svg", true},   {"A.SVG", true},  {".svg", true},     {"dir.svg/p.Svg", true},
               {"a.png", false},  {"svg", false},   {"a.svgz", false},  {"a.svg.png", false},
               {"", false},       {"a_svg", false}, {"x.sVg", true}};
  for (const Case& c : cases) EXPECT_EQ(is_svg_name(c.name), c.svg) << c.name;
}

}  // namespace
