/*
 * Solves a ball map as a chain of single-layer problems and keeps one combined result. compute
 * sets up the shared state, then calls route_layer once a layer until no ball is left, a layer
 * routes none or the limit is reached. route_layer builds the layer's problem from escaped_, runs
 * a new solver on it and hands the outcome to take_routes, which merges it into paths and
 * path_layers. escaped_ links the layers: it changes only once a layer is final, and the next
 * problem is built from it. The lower bound and the summary come last.
 */
#include "layers/layered_route.h"

#include <algorithm>

#include "model/layers/layer_map.h"

namespace {

// Where the single-layer solves' own lines go: the layered run prints its
// own.
std::FILE* discarded_output() {
  // Opened on the first call and kept open for later ones. It is null if the open fails, and
  // route_layer then falls back to out_.
  static std::FILE* null = std::fopen("/dev/null", "w");
  return null;
}

}  // namespace

void RouteLayeredImpl::compute(StepCallback step) {
  if (!ball_map) throw RouteError("a layered solve needs a ball map");
  // Held here: ball_map is replaced when the first layer finds the interval.
  const std::shared_ptr<const BallMap> given = ball_map;
  const BallMap& map = *given;
  const size_t n = size_t(node_x) * size_t(node_y);
  // Node ids index kinds, escaped_, paths and path_layers alike, so the sizes must agree before
  // any loop runs.
  if (map.kinds.size() != n) throw RouteError("the ball map does not match the array");
  escaped_.assign(n, 0);
  paths.assign(n, Path());
  path_layers.assign(n, 0);
  layers_.clear();
  int interval = layered_interval(map);
  // 3 nodes at interval 1 give 1 * 4 + 1 = 5 grid points a side. An interval of 0 leaves the size
  // to the first layer's solver.
  if (interval > 0) {
    grid_x = interval * (node_x + 1) + 1;
    grid_y = interval * (node_y + 1) + 1;
    std::fprintf(out_, "Found grid size %dx%d.\n", grid_x, grid_y);
  }
  // The cap also keeps uint8_t(layer) in take_routes from wrapping: 256 would become 0, the mark
  // of a ball not escaped.
  const int limit = map.layers == BallMap::kAutoLayers ? kMaxBoardLayers : std::min(map.layers, kMaxBoardLayers);
  int64_t left = map.signal_balls();
  for (int layer = 1; layer <= limit && left > 0; ++layer) {
    const int64_t routed = route_layer(layer, interval, step);
    if (routed == 0) {
      std::fprintf(out_, "\rLayer %d: no ball escapes; the run ends.\n", layer);
      break;
    }
    // The division undoes the grid size formula, dropping its + 1: 3 nodes at interval 2 give 9
    // points, and 9 / 4 = 2.
    if (interval == 0) {
      // The first layer searched for the interval: the map says it from
      // now on, so that its route file reads back at that interval.
      interval = grid_x / (node_x + 1);
      // The map is held as const, so a copy is changed and put in its place; `map` still refers to
      // the given one.
      auto found = std::make_shared<BallMap>(*ball_map);
      found->interval = interval;
      found->header_lines.push_back("interval " + std::to_string(interval));
      ball_map = found;
      std::fprintf(out_, "\rFound grid size %dx%d.\n", grid_x, grid_y);
    }
    left -= routed;
    std::fprintf(out_, "\rLayer %d: %lld balls, length = %lf\n", layer, (long long)routed, layers_.back().length);
  }
  unescaped_ = left;
  // Still 0 here if the first layer routed no ball, since the loop then ends before the interval
  // is worked out.
  if (interval == 0 && grid_x > 0) interval = grid_x / (node_x + 1);
  bound_ = layer_bound(map, interval);
  print_summary();
  std::fflush(out_);
}

int64_t RouteLayeredImpl::route_layer(int layer, int interval, const StepCallback& step) {
  std::shared_ptr<Route> solver = make_solver_();
  std::FILE* quiet = discarded_output();
  solver->set_output(quiet ? quiet : out_);
  solver->set_node(node_x, node_y);
  solver->ball_map = std::make_shared<const BallMap>(layer_problem(*ball_map, escaped_, layer, interval));
  std::fprintf(out_, "Computing layer %d...", layer);
  std::fflush(out_);
  StepCallback shown;
  // The callback gets this object, not the layer's solver, so it sees the finished layers together
  // with the growing one.
  if (step) {
    shown = [this, layer, &step](const Route* solved) {
      take_routes(*solved, layer, false);
      step_changes.unlisted();
      step(this);
    };
  }
  solver->compute(shown);
  // Without an interval the first layer's solver searched for one.
  if (interval == 0) {
    grid_x = solver->grid_x;
    grid_y = solver->grid_y;
  }
  const size_t before = layers_.size();
  // A placeholder for take_routes to fill through layers_.back(). It is removed again if no ball
  // was routed, so that layers_.size() stays the number of layers used.
  layers_.push_back(LayerResult());
  take_routes(*solver, layer, true);
  const int64_t routed = layers_[before].balls;
  if (routed == 0) layers_.pop_back();
  return routed;
}

// The solved layer's routes of the balls still to escape. At a step they
// are shown as they stand; at the end a ball with a route escapes here.
void RouteLayeredImpl::take_routes(const Route& solved, int layer, bool final) {
  const BallMap& map = *ball_map;
  LayerResult result;
  for (size_t id = 0; id < escaped_.size() && id < solved.paths.size(); ++id) {
    // Skipping balls that escaped above keeps their routes from being overwritten by this layer's.
    if (map.kinds[id] != BallKind::kSignal || escaped_[id] != 0) continue;
    const Path& p = solved.paths[id];
    const bool routed = p.size() >= 2;
    // Clearing matters as well as setting: a route shown at an earlier step may be gone from the
    // solver's later state.
    paths[id] = routed ? p : Path();
    path_layers[id] = routed ? uint8_t(layer) : 0;
    if (!routed) continue;
    ++result.balls;
    result.length += p.length();
  }
  if (!final) return;
  for (size_t id = 0; id < escaped_.size(); ++id)
    if (escaped_[id] == 0 && path_layers[id] == layer) escaped_[id] = uint8_t(layer);
  layers_.back() = result;
}

void RouteLayeredImpl::print_summary() const {
  double cost = 0.0;
  for (const LayerResult& l : layers_) cost += l.length;
  const int used = int(layers_.size());
  std::fprintf(out_, "Finished, layers = %d, cost = %lf\n", used, cost);
  if (unescaped_ > 0) std::fprintf(out_, "Not escaped: %lld balls\n", (long long)unescaped_);
  const LayerBound& b = bound_;
  if (b.layers == LayerBound::kNever) {
    std::fprintf(out_, "Lower bound: none, the %lld balls of x %d..%d, y %d..%d escape on no layer\n",
                 (long long)b.balls, b.x0, b.x1, b.y0, b.y1);
    return;
  }
  if (b.kind == LayerBound::kRing)
    std::fprintf(out_, "Lower bound: %d layers (ring x %d..%d, y %d..%d: %lld balls, %lld points)\n", b.layers,
                 b.x0, b.x1, b.y0, b.y1, (long long)b.balls, (long long)b.points);
  else
    std::fprintf(out_, "Lower bound: %d layers (cut x %d..%d, y %d..%d: %lld balls, at most %lld a layer)\n",
                 b.layers, b.x0, b.x1, b.y0, b.y1, (long long)b.balls, (long long)b.points);
  // No run can use fewer layers than the bound, so meeting it proves the count minimal. A 5 x 5
  // run with 3 layers against a bound of 2 leaves the question open.
  if (unescaped_ == 0 && used == b.layers) std::fprintf(out_, "The fewest layers: %d\n", used);
}

std::shared_ptr<Route> get_layered_algo(const std::string& algo) {
  if (algo == "flow") return std::make_shared<RouteLayeredImpl>([] { return get_network_flow_algo(); });
  if (algo == "decircle") return std::make_shared<RouteLayeredImpl>([] { return get_decircle_algo(); });
  return nullptr;
}
