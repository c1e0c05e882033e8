/*
 * Checks that the layout's largest coordinate fits the format, then hands the route to that
 * format's writer. A refusal here comes before the sink is touched.
 */
#include "layout/layout_file.h"

#include <algorithm>

#include "layout/dxf_writer.h"
#include "layout/gds_writer.h"
#include "layout/layout_geometry.h"
#include "layout/oasis_writer.h"

bool write_layout(layout::Format f, const Route& route, const ByteSink& sink, std::string& problem) {
  problem = layout::grid_problem(f, route.grid_x, route.grid_y);
  if (route.ball_map) {
    // A map's coordinates are its own: the outline's far corner must fit.
    const layout::Geometry g = layout::geometry_of(route);
    // Replaces the grid's verdict. Both y corners count because a turned-over axis has its largest
    // value at y0.
    problem = layout::extent_problem(f, std::max(g.outline_x1, std::max(g.outline_y0, g.outline_y1)));
  }
  if (!problem.empty()) return false;
  switch (f) {
    case layout::Format::kGds: return write_gds_layout(route, sink, problem);
    case layout::Format::kOasis: return write_oasis_layout(route, sink, problem);
    // No problem is passed, so a failure leaves it empty, which means the sink refused.
    case layout::Format::kDxf: return write_dxf_layout(route, sink);
    default: problem = "no layout format"; return false;
  }
}
