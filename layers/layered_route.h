// A ball map routed layer by layer at a fixed interval, with vias in the
// pads and blind vias that end where their ball escapes (layer_map.h).
//
// What it computes: layer 1 is the single-layer solve of the map (the most
// signal balls, with the least total length for "flow"); each ball left
// drops a via and is a source on the layer below, where the balls escaped
// above leave their points free. Each layer is one single-layer solve of
// that layer's problem, by the solver the factory makes ("flow" or
// "decircle"). The run ends when every signal ball has escaped, when the
// map's `layers N` are used, or at a layer that routes no ball. A map that
// gives no interval (nor tracks, nor rules) is routed at the one its first
// layer's solver searches for, which ball_map then gives. paths holds
// every ball's route in node-id order and path_layers its layer (0 for a
// ball that did not escape, whose path is empty).
//
// Invariants: a ball escapes on one layer only; the routes of one layer
// share no point and pass no pad of that layer (a `g` ball, a ball still to
// escape there or below).
//
// Cost: one single-layer solve per layer, on the same grid with fewer
// sources each time, plus the bound (layer_bound.h): O(C^4) for C side
// positions, a fraction of a second at 54 x 54.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/layers/layer_bound.h"
#include "model/geometry/route.h"

// More layers than a route's layer record holds are never tried.
constexpr int kMaxBoardLayers = 255;

class RouteLayeredImpl : public Route {
 public:
  using LayerSolver = std::function<std::shared_ptr<Route>()>;
  struct LayerResult {
    int64_t balls = 0;
    double length = 0.0;
  };

  // `make_solver` makes a fresh single-layer solver for each layer.
  explicit RouteLayeredImpl(LayerSolver make_solver) : make_solver_(std::move(make_solver)) {}
  // Needs ball_map and the node counts (set_node) of its array.
  void compute(StepCallback step) override;
  void set_output(std::FILE* out) override { out_ = out; }

  // After compute: the layers used, in order, and the bound.
  const std::vector<LayerResult>& layers() const { return layers_; }
  const LayerBound& bound() const { return bound_; }
  int64_t unescaped() const { return unescaped_; }

 private:
  // Routes one layer; returns the balls it escaped.
  int64_t route_layer(int layer, int interval, const StepCallback& step);
  void take_routes(const Route& solved, int layer, bool final);
  void print_summary() const;

  LayerSolver make_solver_;
  std::FILE* out_ = stdout;
  std::vector<uint8_t> escaped_;  // by node id: the layer of its route, 0 = none yet
  std::vector<LayerResult> layers_;
  LayerBound bound_;
  int64_t unescaped_ = 0;
};

// The layered solver for an algorithm name, "flow" or "decircle"; empty
// for any other name.
std::shared_ptr<Route> get_layered_algo(const std::string& algo);
