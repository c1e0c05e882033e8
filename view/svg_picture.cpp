#include "view/svg_picture.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <vector>

#include "view/drawing_geometry.h"
#include "view/svg_path_data.h"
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

// One <path> element per run of items of one colour: the order of items,
// and so what lies over what, stays the raster's. `paint` is the attribute
// the colour goes to (stroke or fill).
class ColourRuns {
 public:
  ColourRuns(SvgText& out, const char* paint) : out_(out), paint_(paint) {}
  ~ColourRuns() { end(); }

  // The path data for the next item, in its colour.
  SvgPathData& use(const cv::Scalar& colour) {
    if (data_ && colour == current_ && data_->size() < kMaxPathData) return *data_;
    end();
    out_ << "<path " << paint_ << "=\"";
    write_colour(out_, colour);
    out_ << "\" d=\"";
    current_ = colour;
    data_.emplace(out_);
    return *data_;
  }
  void end() {
    if (data_) out_ << "\"/>\n";
    data_.reset();
  }

 private:
  SvgText& out_;
  const char* paint_;
  cv::Scalar current_;
  std::optional<SvgPathData> data_;
};

// A straight run of a route: its start and its displacement.
struct Run {
  int64_t x, y, dx, dy;
};

// The straight runs of a route, in path order: points inside a run in one
// direction are left out. A route that never leaves its start is one run
// of length zero.
void straight_runs(const Path& path, std::vector<Run>& runs) {
  runs.clear();
  auto it = path.begin();
  int64_t x = it->x, y = it->y;
  runs.push_back({x, y, 0, 0});
  for (++it; it != path.end(); ++it) {
    const int64_t step_x = it->x - x, step_y = it->y - y;
    if (step_x == 0 && step_y == 0) continue;
    Run& last = runs.back();
    const bool same_direction =
        last.dx * step_y == last.dy * step_x && last.dx * step_x + last.dy * step_y > 0;
    if (same_direction) {
      last.dx += step_x;
      last.dy += step_y;
    } else if (last.dx == 0 && last.dy == 0) {
      last.dx = step_x;
      last.dy = step_y;
    } else {
      runs.push_back({x, y, step_x, step_y});
    }
    x = it->x;
    y = it->y;
  }
}

// The minus signs a run writes: h and v write one number, l two.
int minus_signs(const Run& r) { return (r.dx < 0) + (r.dy < 0); }
int plus_signs(const Run& r) { return (r.dx > 0) + (r.dy > 0); }

// A route as a move to one end and one relative line per straight run. A
// line looks the same drawn from either end, so the route is written from
// the end that needs fewer minus signs: a route heading up and left (the
// numbers all negative) is written from its border end.
void write_route(SvgPathData& d, const Path& path, std::vector<Run>& runs) {
  straight_runs(path, runs);
  int forward = 0, backward = 0;
  for (const Run& r : runs) {
    forward += minus_signs(r);
    backward += plus_signs(r);
  }
  if (backward < forward) {
    const Run& last = runs.back();
    d.move_to(last.x + last.dx, last.y + last.dy);
    for (auto r = runs.rbegin(); r != runs.rend(); ++r) d.line_by(-r->dx, -r->dy);
  } else {
    d.move_to(runs.front().x, runs.front().y);
    for (const Run& r : runs) d.line_by(r.dx, r.dy);
  }
}

// The items of one layer are lines of one width and cap, in groups of one
// colour: `draw(runs)` picks each item's colour with runs.use().
template <class Draw>
void write_layer(SvgText& out, double width, const char* cap, Draw draw) {
  out << "<g fill=\"none\" stroke-width=\"" << width << "\" stroke-linecap=\"" << cap
      << "\" stroke-linejoin=\"round\">\n";
  {
    ColourRuns runs(out, "stroke");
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

void write_routes(SvgText& out, const Route& route, const SvgScale& s) {
  std::vector<Run> straight;
  write_layer(out, s.route_width(), "round", [&](ColourRuns& runs) {
    for_each_node(route, out, [&](int id, int, int) {
      if (!has_route(route, id)) return;
      const Path& path = route.paths[id];
      write_route(runs.use(route_colour(route, path)), path, straight);
    });
  });
}

// A node's square is a zero-length line with square caps: a square of the
// line's width around the node, aligned with the grid.
void write_nodes(SvgText& out, const Route& route) {
  write_layer(out, SvgScale::kNodeSide, "square", [&](ColourRuns& runs) {
    for_each_node(route, out, [&](int id, int i, int j) {
      int gx, gy;
      route._node2grid(i, j, gx, gy);
      SvgPathData& d = runs.use(has_route(route, id) ? kRoutedNode : kUnroutedNode);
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
      SvgPathData& d = runs.use(kBorderDot);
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
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height << "\">\n"
      << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\"#fff\"/>\n";
  // The raster draws nothing on a grid without points; neither does this.
  if (route.grid_x >= 1 && route.grid_y >= 1) {
    const SvgScale s(width, height, route.grid_x, route.grid_y);
    out << "<g transform=\"" << s.transform().c_str() << "\">\n";
    write_routes(out, route, s);
    write_nodes(out, route);
    write_dots(out, route, s);
    out << "</g>\n";
  }
  out << "</svg>\n";
  return out.finish();
}
