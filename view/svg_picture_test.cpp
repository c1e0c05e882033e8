#include "view/svg_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "testing/svg_readback.h"
#include "testing/test_routes.h"

namespace {

std::string svg_of(const Route& r, int64_t width, int64_t height) {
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

SvgPolyline line_of(const Path& p) {
  SvgPolyline line;
  for (const Vertex& v : p) line.push_back({v.x, v.y});
  return canonical_line(line);
}

// The worked example on 700 x 700 pixels: cells of 100 pixels, offsets 50.
// Routes are 3 pixels wide (0.03 grid units), squares 0.4 grid units, dots
// of the raster's radius 20 (0.4 across). Routes heading up or left are
// written from their border end; red comes first in SVG colours.
TEST(SvgPictureTest, WorkedExampleBytes) {
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
      "width=\"700\" height=\"700\" viewBox=\"0 0 700 700\">\n"
      "<rect width=\"700\" height=\"700\" fill=\"#fff\"/>\n"
      "<g transform=\"translate(50 50) scale(100)\">\n"
      "<g fill=\"none\" stroke-width=\"0.03\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n"
      "<g stroke=\"#00fa00\">\n<path d=\"M2 0v2\"/>\n</g>\n"
      "<g stroke=\"#00fafa\">\n<path d=\"M0 4h2m2-2h2\"/>\n</g>\n"
      "<g stroke=\"#00fa00\">\n<path d=\"M4 4h1v2\"/>\n</g>\n"
      "</g>\n"
      "<g fill=\"none\" stroke-width=\"0.4\" stroke-linecap=\"square\" stroke-linejoin=\"round\">\n"
      "<g stroke=\"#4b4bc8\">\n<path d=\"M2 2h0m0 2h0m2-2h0m0 2h0\"/>\n</g>\n"
      "</g>\n"
      "<g fill=\"none\" stroke-width=\"0.4\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n"
      "<g stroke=\"#0000c8\">\n"
      "<path d=\"M0 0h0m1 0h0m1 0h0m1 0h0m1 0h0m1 0h0"
      "M1 6h0m1 0h0m1 0h0m1 0h0m1 0h0"
      "M0 1h0m0 1h0m0 1h0m0 1h0m0 1h0"
      "m6-4h0m0 1h0m0 1h0m0 1h0m0 1h0\"/>\n"
      "</g>\n"
      "</g>\n"
      "</g>\n"
      "</svg>\n";
  EXPECT_EQ(svg_of(worked_example_route(), 700, 700), expected);
}

// A solution with every kind of route: collinear and repeated points, a
// diagonal, a route that never leaves its pin, one heading up and left,
// and a pin without a route; 3 x 2 pins at interval 3 on a 10 x 7 grid.
FixedRoute mixed_route() {
  FixedRoute r;
  r.set_node(3, 2);
  r.grid_x = 10;
  r.grid_y = 7;
  r.paths = {make_path({{3, 2}, {3, 1}, {2, 1}, {1, 1}, {0, 1}}),
             make_path({{3, 4}, {3, 5}, {3, 6}}),
             make_path({{6, 2}, {7, 1}, {8, 0}}),
             make_path({{6, 4}})};
  Path stay;
  stay.append(Vertex(9, 4));
  stay.append(Vertex(9, 4));  // kept: a route of length zero, drawn as a dot
  Path up_left;
  for (Vertex v : {Vertex(9, 2), Vertex(9, 1), Vertex(9, 1), Vertex(8, 1), Vertex(8, 0)}) up_left.append(v);
  r.paths.push_back(up_left);
  r.paths.push_back(stay);
  return r;
}

TEST(SvgPictureTest, GeometryReadsBackAsTheRoutesNodesAndBorderPoints) {
  const FixedRoute r = mixed_route();
  const SvgReadback svg = read_svg(svg_of(r, 1000, 700));
  ASSERT_EQ(svg.error, "");
  ASSERT_EQ(svg.layers.size(), 3u);
  // Routes, in node order, each the route's line, in the colour of its end.
  std::vector<SvgPolyline> lines;
  std::vector<std::string> colours;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) {
      const Path& p = r.paths[r._node2id(i, j)];
      if (p.size() < 2) continue;
      lines.push_back(line_of(p));
      colours.push_back(p.back().x == 0 || p.back().x == 9 ? "#00fafa" : "#00fa00");
    }
  std::vector<SvgPolyline> drawn;
  for (const SvgPolyline& l : svg.layers[0].polylines) drawn.push_back(canonical_line(l));
  EXPECT_EQ(drawn, lines);
  EXPECT_EQ(svg.layers[0].colours, colours);
  // Node squares: one zero-length line on every pin, darker without a route.
  std::vector<SvgPolyline> nodes;
  std::vector<std::string> node_colours;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) {
      int gx, gy;
      r._node2grid(i, j, gx, gy);
      nodes.push_back({{gx, gy}, {gx, gy}});
      node_colours.push_back(r.paths[r._node2id(i, j)].size() >= 2 ? "#4b4bc8" : "#0000c8");
    }
  EXPECT_EQ(svg.layers[1].polylines, nodes);
  EXPECT_EQ(svg.layers[1].colours, node_colours);
  EXPECT_EQ(svg.layers[1].cap, "square");
  EXPECT_EQ(svg.layers[1].width, "0.4");
  // Dots on every border point but the corners (9, 0), (0, 6) and (9, 6).
  std::set<SvgPoint> dots, border;
  for (const SvgPolyline& l : svg.layers[2].polylines) {
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], l[1]);
    dots.insert(l[0]);
  }
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 7; ++y)
      if (x == 0 || y == 0 || x == 9 || y == 6) border.insert({x, y});
  for (SvgPoint corner : {SvgPoint{9, 0}, SvgPoint{0, 6}, SvgPoint{9, 6}}) border.erase(corner);
  EXPECT_EQ(dots, border);
  EXPECT_EQ(svg.layers[2].polylines.size(), border.size());
}

// The canvas changes the transform and the widths alone: the geometry, and
// so the picture's size, is the same for any --img-size, far past the
// raster's pixel limit too.
TEST(SvgPictureTest, TheCanvasChangesOnlyTheTransformAndTheWidths) {
  const FixedRoute r = mixed_route();
  const SvgReadback small = read_svg(svg_of(r, 1000, 700));
  const SvgReadback huge = read_svg(svg_of(r, 2147483647, 3000000000));
  ASSERT_EQ(huge.error, "");
  EXPECT_EQ(huge.width, "2147483647");
  EXPECT_EQ(huge.height, "3000000000");
  EXPECT_EQ(huge.transform, "translate(107374182 214285714) scale(214748364.7 428571428.5714286)");
  ASSERT_EQ(huge.layers.size(), small.layers.size());
  for (size_t k = 0; k < small.layers.size(); ++k) {
    EXPECT_EQ(huge.layers[k].polylines, small.layers[k].polylines);
    EXPECT_EQ(huge.layers[k].colours, small.layers[k].colours);
  }
}

// Widths at 1:1: routes 2 pixels below cells of 3 pixels, else 3; dots the raster's 2r pixels over the
// longer cell side; squares 0.4 grid units; dots and squares at least 2 pixels across each way, so that
// at any cell size they show at least as much as the raster's (never under a pixel).
TEST(SvgPictureTest, WidthsFollowTheCanvas) {
  struct Case {
    int64_t width, height;
    const char *transform, *route_width, *square_width, *dot_width;
  } cases[] = {
      {1000, 700, "translate(50 50) scale(100)", "0.03", "0.4", "0.4"},
      {20, 14, "translate(1 1) scale(2)", "1", "1", "1"},  // radius 0: the raster's one pixel
      {1000, 350, "translate(50 25) scale(100 50)", "0.06", "0.4", "0.2"},
      {5, 7, "translate(0 0) scale(0.5 1)", "4", "4", "4"},  // cells under a pixel
  };
  for (const Case& c : cases) {
    const SvgReadback svg = read_svg(svg_of(mixed_route(), c.width, c.height));
    ASSERT_EQ(svg.layers.size(), 3u);
    EXPECT_EQ(svg.transform, c.transform);
    EXPECT_EQ(svg.layers[0].width, c.route_width);
    EXPECT_EQ(svg.layers[1].width, c.square_width);
    EXPECT_EQ(svg.layers[2].width, c.dot_width);
  }
}

TEST(SvgPictureTest, NoGridDrawsOnlyTheBackground) {
  FixedRoute r = worked_example_route();
  r.grid_x = r.grid_y = 0;
  std::string text = svg_of(r, 30, 20);
  EXPECT_EQ(count(text, "<rect"), 1u);
  EXPECT_EQ(count(text, "<path"), 0u);
  r.grid_x = r.grid_y = 7;
  r.paths.resize(1);  // fewer paths than nodes: only the one present is drawn
  const SvgReadback svg = read_svg(svg_of(r, 70, 70));
  ASSERT_EQ(svg.layers.size(), 3u);
  EXPECT_EQ(svg.layers[0].polylines.size(), 1u);
  EXPECT_EQ(svg.layers[1].polylines.size(), 1u);
}

// Routes of ten runs or more that repeat an earlier route's runs are drawn
// by reference to one shape; shorter ones and differing ones are written.
TEST(SvgPictureTest, SharedShapesAreWrittenOnceAndPlacedByReference) {
  FixedRoute r;
  r.set_node(4, 1);
  r.grid_x = 61;
  r.grid_y = 25;
  auto staircase = [](int x, int steps) {
    Path p;
    p.append(Vertex(x, 12));
    for (int k = 0; k < steps; ++k) {
      p.append(Vertex(x + k + 1, 12 - 2 * k));
      p.append(Vertex(x + k + 1, 12 - 2 * k - 2));
    }
    p.append(Vertex(x + steps, 0));
    return p;
  };
  // Down and right from x, in steps of one across and two down, to the top.
  r.paths = {staircase(12, 6), staircase(24, 6), staircase(36, 5), staircase(48, 6)};
  const std::string text = svg_of(r, 610, 250);
  EXPECT_EQ(count(text, "<path id=\"s0\""), 1u);
  EXPECT_EQ(count(text, "<path id="), 1u);
  EXPECT_EQ(count(text, "<use xlink:href=\"#s0\""), 3u);
  const SvgReadback svg = read_svg(text);
  ASSERT_EQ(svg.error, "");
  std::vector<SvgPolyline> lines, drawn;
  for (const Path& p : r.paths) lines.push_back(line_of(p));
  for (const SvgPolyline& l : svg.layers[0].polylines) drawn.push_back(canonical_line(l));
  EXPECT_EQ(drawn, lines);
}

// 400 x 400 pins all routed to the top: one colour run of some 1.5 MB.
FixedRoute many_routes() {
  FixedRoute r;
  r.set_node(400, 400);
  r.grid_x = r.grid_y = 401 * 2 + 1;
  for (int i = 0; i < 400; ++i)
    for (int j = 0; j < 400; ++j) r.paths.push_back(make_path({{2 * i + 2, 2 * j + 2}, {2 * i + 2, 0}}));
  return r;
}

TEST(SvgPictureTest, LongRunsSplitIntoPathsOfAMegabyteAndStyleIsNotRepeated) {
  const FixedRoute r = many_routes();
  const std::string text = svg_of(r, 2000, 2000);
  const SvgReadback svg = read_svg(text);
  ASSERT_EQ(svg.error, "");
  EXPECT_EQ(svg.layers[0].polylines.size(), 160000u);
  // Every path's data stays near a megabyte; each path names its colour
  // once and nothing else.
  size_t paths = 0;
  for (size_t at = text.find(" d=\""); at != std::string::npos; at = text.find(" d=\"", at + 1), ++paths)
    EXPECT_LT(text.find('"', at + 4) - at, (size_t(1) << 20) + 64);
  EXPECT_GE(count(text, "<path d=\""), 2u + 2);
  EXPECT_EQ(count(text, "<path "), count(text, "<path d=\""));
  EXPECT_EQ(count(text, "<path "), paths);
  EXPECT_EQ(count(text, "stroke=\"#"), 3u);  // routes, squares, dots: one run each
}

TEST(SvgPictureTest, ChunksOfAboutAMegabyteAndARefusalStopsTheWriting) {
  const FixedRoute r = many_routes();
  std::vector<size_t> sizes;
  std::string whole;
  ASSERT_TRUE(write_svg_picture(r, 2000, 2000, [&](const char* d, size_t n) {
    sizes.push_back(n);
    whole.append(d, n);
    return true;
  }));
  ASSERT_GE(sizes.size(), 2u);
  for (size_t k = 0; k + 1 < sizes.size(); ++k) {
    EXPECT_GE(sizes[k], size_t(1) << 20);
    EXPECT_LT(sizes[k], (size_t(1) << 20) + 4096);
  }
  EXPECT_EQ(whole, svg_of(r, 2000, 2000));  // deterministic

  int calls = 0;
  EXPECT_FALSE(write_svg_picture(r, 2000, 2000, [&](const char*, size_t) {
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
