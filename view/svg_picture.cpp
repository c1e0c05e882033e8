#include "view/svg_picture.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <vector>

#include "view/drawing_geometry.h"

namespace {

using namespace drawing;

const size_t kChunk = size_t(1) << 20;

// Collects the text and hands it to the sink a chunk at a time. After a
// refused chunk everything else is dropped and ok() stays false, so that
// the writers can stop early.
class SvgText {
 public:
  explicit SvgText(const ByteSink& sink) : sink_(sink) { buf_.reserve(kChunk + 4096); }

  SvgText& operator<<(const char* text) {
    buf_ += text;
    return spill();
  }
  SvgText& operator<<(int v) {
    char digits[16];
    buf_.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
    return spill();
  }
  SvgText& operator<<(cv::Point p) { return *this << p.x << "," << p.y; }
  // The drawing's colours are blue first; SVG names red first.
  SvgText& operator<<(const cv::Scalar& bgr) {
    return *this << "rgb(" << int(bgr[2]) << "," << int(bgr[1]) << "," << int(bgr[0]) << ")";
  }
  bool ok() const { return ok_; }
  bool finish() {
    if (ok_ && !buf_.empty()) ok_ = sink_(buf_.data(), buf_.size());
    buf_.clear();
    return ok_;
  }

 private:
  SvgText& spill() {
    if (buf_.size() >= kChunk) finish();
    return *this;
  }
  const ByteSink& sink_;
  std::string buf_;
  bool ok_ = true;
};

// Opens a group for each run of items of one colour: the order of items,
// and so what lies over what, stays the raster's.
class ColourRuns {
 public:
  ColourRuns(SvgText& out, const char* attribute) : out_(out), attribute_(attribute) {}
  void use(const cv::Scalar& colour) {
    if (open_ && colour == current_) return;
    end();
    out_ << "<g " << attribute_ << "=\"" << colour << "\">\n";
    current_ = colour;
    open_ = true;
  }
  void end() {
    if (open_) out_ << "</g>\n";
    open_ = false;
  }

 private:
  SvgText& out_;
  const char* attribute_;
  cv::Scalar current_;
  bool open_ = false;
};

// Whether b lies on the straight run from a to c, between them: the
// segments a-b and b-c then draw what a-c draws.
bool passes_between(cv::Point a, cv::Point b, cv::Point c) {
  const int64_t cross = int64_t(b.x - a.x) * (c.y - a.y) - int64_t(b.y - a.y) * (c.x - a.x);
  const int64_t along = int64_t(b.x - a.x) * (c.x - b.x) + int64_t(b.y - a.y) * (c.y - b.y);
  return cross == 0 && along >= 0;
}

// A route's polyline through the pixels of its points. On a picture with
// cells below a pixel most points fall on a pixel of their neighbours, or
// on the straight pixel run between them: such points draw nothing of
// their own and are left out. At least two points remain, so that a route
// inside one pixel still shows as a dot.
void write_route(SvgText& out, const PixelScale& s, const Path& path, std::vector<cv::Point>& kept) {
  kept.clear();
  for (const Vertex& v : path) {
    const cv::Point p = s.pixel(v.x, v.y);
    if (!kept.empty() && kept.back() == p) continue;
    if (kept.size() >= 2 && passes_between(kept[kept.size() - 2], kept.back(), p)) kept.back() = p;
    else kept.push_back(p);
  }
  if (kept.size() == 1) kept.push_back(kept[0]);
  out << "<polyline points=\"" << kept[0];
  for (size_t k = 1; k < kept.size(); ++k) out << " " << kept[k];
  out << "\"/>\n";
}

// A one-pixel raster line covers its end and corner pixels whole, as
// square caps and mitred joins do; thicker raster lines have round ends.
void write_routes(SvgText& out, const Route& route, const PixelScale& s, int nx, int ny) {
  const int thickness = s.line_thickness();
  out << "<g fill=\"none\" stroke-width=\"" << thickness
      << (thickness == 1 ? "\" stroke-linecap=\"square\" stroke-linejoin=\"miter\">\n"
                         : "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n");
  ColourRuns runs(out, "stroke");
  std::vector<cv::Point> kept;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny && out.ok(); ++j) {
      int id = route._node2id(i, j);
      if (!has_route(route, id)) continue;
      const Path& path = route.paths[id];
      runs.use(route_colour(route, path));
      write_route(out, s, path, kept);
    }
  runs.end();
  out << "</g>\n";
}

// A filled square covers the pixels of both corners and all between.
void write_nodes(SvgText& out, const Route& route, const PixelScale& s, int nx, int ny) {
  ColourRuns runs(out, "fill");
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny && out.ok(); ++j) {
      int id = route._node2id(i, j);
      if (id >= int(route.paths.size())) continue;
      cv::Point from, to;
      node_square(route, s, i, j, from, to);
      runs.use(has_route(route, id) ? kRoutedNode : kUnroutedNode);
      out << "<rect x=\"" << from.x << "\" y=\"" << from.y << "\" width=\"" << to.x - from.x + 1
          << "\" height=\"" << to.y - from.y + 1 << "\"/>\n";
    }
  runs.end();
}

// A raster dot of radius 0 is one pixel: half a pixel in the vector picture.
void write_dots(SvgText& out, const Route& route, const PixelScale& s) {
  const int radius = s.dot_radius();
  const std::string r = radius > 0 ? std::to_string(radius) : "0.5";
  out << "<g fill=\"" << kBorderDot << "\">\n";
  for_each_border_dot(s, route.grid_x, route.grid_y, [&](cv::Point p) {
    out << "<circle cx=\"" << p.x << "\" cy=\"" << p.y << "\" r=\"" << r.c_str() << "\"/>\n";
  });
  out << "</g>\n";
}

}  // namespace

bool is_svg_name(const std::string& file_name) {
  if (file_name.size() < 4) return false;
  std::string tail = file_name.substr(file_name.size() - 4);
  for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".svg";
}

bool write_svg_picture(const Route& route, int width, int height, const ByteSink& sink) {
  SvgText out(sink);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << width
      << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << " " << height << "\">\n"
      << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\"" << kWhite << "\"/>\n";
  // The raster draws nothing on a grid without points; neither does this.
  if (route.grid_x >= 1 && route.grid_y >= 1) {
    const PixelScale s = PixelScale::of(width, height, route.grid_x, route.grid_y);
    const int nx = std::max(route.node_x, 0), ny = std::max(route.node_y, 0);
    // Pixel (c, r) covers [c, c + 1) x [r, r + 1): lines and dots are
    // centred on pixel centres, squares cover whole pixels.
    out << "<g transform=\"translate(0.5 0.5)\">\n";
    write_routes(out, route, s, nx, ny);
    out << "</g>\n";
    write_nodes(out, route, s, nx, ny);
    out << "<g transform=\"translate(0.5 0.5)\">\n";
    write_dots(out, route, s);
    out << "</g>\n";
  }
  out << "</svg>\n";
  return out.finish();
}
