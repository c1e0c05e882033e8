#include "view/svg_picture.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <vector>

#include "view/drawing_geometry.h"
#include "view/svg_path_data.h"
#include "view/svg_route_lines.h"
#include "view/svg_scale.h"

namespace {

using namespace drawing;

// A path element is closed and a new one of the same colour opened once
// its data passes this size, so that no attribute grows past what XML
// parsers accept by default (libxml2: 10 MB).
const size_t kMaxPathData = size_t(1) << 20;

// The drawing's colours are blue first; SVG names red first.
void write_colour(SvgText& out, const cv::Scalar& bgr) {
  static const char hex[] = "0123456789abcdef";
  out << '#';
  for (int k = 2; k >= 0; --k) {
    const int v = int(bgr[k]);
    out << hex[v >> 4] << hex[v & 15];
  }
}

// One group per run of items of one colour: the order of items, and so
// what lies over what, stays the raster's. Within a group the items share
// <path> elements, or are elements of their own (references to shapes).
class ColourRuns {
 public:
  explicit ColourRuns(SvgText& out) : out_(out) {}
  ~ColourRuns() {
    end_path();
    if (open_) out_ << "</g>\n";
  }

  // The path data for the next item, in its colour.
  SvgPathData& path(const cv::Scalar& colour) {
    if (data_ && colour == current_ && data_->size() < kMaxPathData) return *data_;
    group(colour);
    out_ << "<path d=\"";
    data_.emplace(out_);
    return *data_;
  }
  // The text for the next item written as an element of its own.
  SvgText& element(const cv::Scalar& colour) {
    group(colour);
    return out_;
  }

 private:
  void end_path() {
    if (data_) out_ << "\"/>\n";
    data_.reset();
  }
  void group(const cv::Scalar& colour) {
    end_path();
    if (open_ && colour == current_) return;
    if (open_) out_ << "</g>\n";
    out_ << "<g stroke=\"";
    write_colour(out_, colour);
    out_ << "\">\n";
    current_ = colour;
    open_ = true;
  }

  SvgText& out_;
  cv::Scalar current_;
  bool open_ = false;
  std::optional<SvgPathData> data_;
};

void write_line(SvgPathData& d, const RouteLine& line, int64_t x, int64_t y) {
  d.move_to(x, y);
  for (const RouteLine::Run& r : line.runs) d.line_by(r.dx, r.dy);
}

// The shapes routes share, each once, from the origin.
void write_shapes(SvgText& out, const Route& route, const SharedShapes& shapes) {
  if (shapes.count() == 0) return;
  out << "<defs>\n";
  RouteLine line;
  for (int k = 0; k < shapes.count() && out.ok(); ++k) {
    line.assign(route.paths[size_t(shapes.route_of(k))]);
    out << "<path id=\"s" << k << "\" d=\"";
    SvgPathData d(out);
    write_line(d, line, 0, 0);
    out << "\"/>\n";
  }
  out << "</defs>\n";
}

// The items of one layer are lines of one width and cap, in groups of one
// colour: `draw(runs)` gives each item's colour to runs.path() or
// runs.element().
template <class Draw>
void write_layer(SvgText& out, double width, const char* cap, Draw draw) {
  out << "<g fill=\"none\" stroke-width=\"" << width << "\" stroke-linecap=\"" << cap
      << "\" stroke-linejoin=\"round\">\n";
  {
    ColourRuns runs(out);
    draw(runs);
  }
  out << "</g>\n";
}

// Calls item(id, i, j) for the nodes in the raster's order, i outer, that
// have a path; stops when the sink has refused.
template <class Item>
void for_each_node(const Route& route, const SvgText& out, Item item) {
  const int nx = std::max(route.node_x, 0), ny = std::max(route.node_y, 0);
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny && out.ok(); ++j) {
      const int id = route._node2id(i, j);
      if (id < int(route.paths.size())) item(id, i, j);
    }
}

// A route whose shape is shared is a reference to it, placed at the
// route's first written point.
void write_routes(SvgText& out, const Route& route, const SvgScale& s) {
  const SharedShapes shapes(route);
  write_shapes(out, route, shapes);
  RouteLine line;
  write_layer(out, s.route_width(), "round", [&](ColourRuns& runs) {
    for_each_node(route, out, [&](int id, int, int) {
      if (!has_route(route, id)) return;
      const Path& path = route.paths[id];
      line.assign(path);
      const cv::Scalar& colour = route_colour(route, id, path);
      const int shape = shapes.shape_of(id);
      if (shape < 0) {
        write_line(runs.path(colour), line, line.x, line.y);
      } else {
        runs.element(colour) << "<use xlink:href=\"#s" << shape << "\" x=\"" << line.x << "\" y=\"" << line.y
                             << "\"/>\n";
      }
    });
  });
}

// A node's square is a zero-length line with square caps: a square of the
// line's width around the node, aligned with the grid; at the least size a
// disc, with round caps.
void write_nodes(SvgText& out, const Route& route, const SvgScale& s) {
  // Squares held at their 2-pixel least are discs of that size instead:
  // librsvg drops some zero-length lines with square caps that small (at
  // some positions only), and at 2 pixels the two shapes cover the same.
  const bool least = s.node_side() > SvgScale::kNodeSide;
  write_layer(out, s.node_side(), least ? "round" : "square", [&](ColourRuns& runs) {
    for_each_node(route, out, [&](int id, int i, int j) {
      const cv::Scalar* colour = node_colour(route, id);
      if (!colour) return;
      int gx, gy;
      route._node2grid(i, j, gx, gy);
      SvgPathData& d = runs.path(*colour);
      d.move_to(gx, gy);
      d.line_by(0, 0);
    });
  });
}

// Every border point but three corners gets a dot: a zero-length line
// whose round caps make a disc. Dots are all one colour on the top layer,
// so they go row by row, not in the raster's order, which alternates
// between opposite borders.
void write_dots(SvgText& out, const Route& route, const SvgScale& s) {
  write_layer(out, s.dot_diameter(), "round", [&](ColourRuns& runs) {
    auto dot = [&](int64_t x, int64_t y) {
      SvgPathData& d = runs.path(kBorderDot);
      d.move_to(x, y);
      d.line_by(0, 0);
    };
    const int64_t gx = route.grid_x, gy = route.grid_y;
    dot(0, 0);
    for (int64_t y : {int64_t(0), gy - 1})
      for (int64_t x = 1; x <= gx - 2 && out.ok(); ++x) dot(x, y);
    for (int64_t x : {int64_t(0), gx - 1})
      for (int64_t y = 1; y <= gy - 2 && out.ok(); ++y) dot(x, y);
  });
}

}  // namespace

bool is_svg_name(const std::string& file_name) {
  if (file_name.size() < 4) return false;
  std::string tail = file_name.substr(file_name.size() - 4);
  for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".svg";
}

bool write_svg_picture(const Route& route, int64_t width, int64_t height, const ByteSink& sink) {
  SvgText out(sink);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
      << width << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << " " << height << "\">\n"
      << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\"#fff\"/>\n";
  // The raster draws nothing on a grid without points; neither does this.
  if (route.grid_x >= 1 && route.grid_y >= 1) {
    const SvgScale s(width, height, route.grid_x, route.grid_y);
    out << "<g transform=\"" << s.transform().c_str() << "\">\n";
    write_routes(out, route, s);
    write_nodes(out, route, s);
    write_dots(out, route, s);
    out << "</g>\n";
  }
  out << "</svg>\n";
  return out.finish();
}
