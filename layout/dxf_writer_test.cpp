/*
 * Checks the DXF text of plain arrays byte by byte, and that a refusing sink ends the writing. The
 * drawing is collected into a string through a sink that accepts everything, then compared with
 * text built by small helpers that spell out the expected groups. The helpers do not call the
 * writer's own formatting, so a change of group order, padding or number format shows up here.
 */
#include "layout/dxf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "testing/test_routes.h"

namespace {

std::string dxf(const Route& route) {
  std::string text;
  // The comma expression appends the bytes and then yields true, which tells the writer to go on.
  EXPECT_TRUE(write_dxf_layout(route, [&](const char* d, size_t n) { return text.append(d, n), true; }));
  return text;
}

std::string polyline(const std::string& layer, const std::string& points, bool closed, const std::string& width) {
  // A point takes four lines (10, x, 20, y), so newlines / 4 is the vertex count: 8 newlines give
  // 2.
  return "  0\nLWPOLYLINE\n100\nAcDbEntity\n8\n" + layer + "\n100\nAcDbPolyline\n90\n" +
         std::to_string(std::count(points.begin(), points.end(), '\n') / 4) + "\n70\n" + (closed ? "1" : "0") +
         "\n43\n" + width + "\n" + points;
}

// A LAYER table entry: name, flags, colour, line type.
std::string layer(const std::string& name, int colour) {
  return "  0\nLAYER\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n" + name + "\n70\n0\n62\n" +
         std::to_string(colour) + "\n6\nCONTINUOUS\n";
}

TEST(DxfWriterTest, TheWholeDrawing) {
  // The worked example with node 1 unrouted and a 45 degree step.
  FixedRoute r = worked_example_route();
  // An empty path has fewer than two points, so no polyline is written for it, while its pin moves
  // to PINS_UNROUTED.
  r.paths[1] = Path();
  r.paths[3] = make_path({{4, 4}, {5, 5}, {5, 6}});
  // Pins run with y fastest; the one at (2, 2) spans 20 - 2 to 20 + 2 tenths, hence 1.8 to 2.2.
  const std::string want =
      "  0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$INSUNITS\n70\n13\n  0\nENDSEC\n"
      "  0\nSECTION\n2\nTABLES\n  0\nTABLE\n2\nLAYER\n5\n2\n100\nAcDbSymbolTable\n70\n5\n" +
      layer("ROUTES_SIDE", 4) + layer("ROUTES_EDGE", 3) + layer("PINS", 5) + layer("PINS_UNROUTED", 1) +
      layer("OUTLINE", 7) + "  0\nENDTAB\n  0\nENDSEC\n"
      "  0\nSECTION\n2\nENTITIES\n" +
      polyline("ROUTES_EDGE", "10\n2\n20\n2\n10\n2\n20\n0\n", false, "0.5") +
      polyline("ROUTES_SIDE", "10\n4\n20\n2\n10\n6\n20\n2\n", false, "0.5") +
      polyline("ROUTES_EDGE", "10\n4\n20\n4\n10\n5\n20\n5\n10\n5\n20\n6\n", false, "0.5") +
      polyline("PINS", "10\n1.8\n20\n1.8\n10\n2.2\n20\n1.8\n10\n2.2\n20\n2.2\n10\n1.8\n20\n2.2\n", true, "0") +
      polyline("PINS_UNROUTED", "10\n1.8\n20\n3.8\n10\n2.2\n20\n3.8\n10\n2.2\n20\n4.2\n10\n1.8\n20\n4.2\n", true, "0") +
      polyline("PINS", "10\n3.8\n20\n1.8\n10\n4.2\n20\n1.8\n10\n4.2\n20\n2.2\n10\n3.8\n20\n2.2\n", true, "0") +
      polyline("PINS", "10\n3.8\n20\n3.8\n10\n4.2\n20\n3.8\n10\n4.2\n20\n4.2\n10\n3.8\n20\n4.2\n", true, "0") +
      polyline("OUTLINE", "10\n0\n20\n0\n10\n6\n20\n0\n10\n6\n20\n6\n10\n0\n20\n6\n", true, "0") +
      "  0\nENDSEC\n  0\nEOF\n";
  EXPECT_EQ(dxf(r), want);
}

TEST(DxfWriterTest, NegativeCoordinatesAndPinsNearZero) {
  // A loaded route off its grid, and a pin at 0 whose square reaches -0.2.
  FixedRoute r;
  r.set_node(1, 1);
  r.grid_x = r.grid_y = 3;
  r.paths = {make_path({{0, 0}, {-12, 0}})};
  r.grid_x = 1;  // node at x = 0
  const std::string text = dxf(r);
  EXPECT_NE(text.find("10\n0\n20\n0\n10\n-12\n20\n0\n"), std::string::npos);
  // The corner is -2 tenths, whose whole part is 0, so the minus sign has to be written
  // separately.
  EXPECT_NE(text.find("10\n-0.2\n20\n0.8\n10\n0.2\n20\n0.8\n"), std::string::npos) << text;
}

TEST(DxfWriterTest, StopsWhenTheSinkRefuses) {
  int calls = 0;
  EXPECT_FALSE(write_dxf_layout(worked_example_route(), [&](const char*, size_t) { return ++calls, false; }));
  // After the first refusal the sink must not be called again.
  EXPECT_EQ(calls, 1);
}

}  // namespace
