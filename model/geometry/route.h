// The abstract solver and the solution it holds, and the solver factories.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/balls/ball_map.h"
#include "model/geometry/path.h"
#include "model/geometry/step_changes.h"

// A failure the user caused that stops a run (an unreadable input file, an
// array too large to fit in memory). The driver prints what() on
// standard error (one line, or one per problem when a file has several)
// and exits with a non-zero status.
class RouteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Geometry, shared by every solver: with interval k the grid has
// grid_x = k * (node_x + 1) + 1 points in x (likewise y), and node (i, j),
// counted from 0, sits at grid point (k * (i + 1), k * (j + 1)).
// Node id: i * node_y + j. Grid point id: x * grid_y + y.
class Route {
 public:
  using StepCallback = std::function<void(const Route*)>;

  int node_x = 0;
  int node_y = 0;
  int grid_x = 0;  // -1 after a failed grid-size lookup
  int grid_y = 0;
  std::vector<Path> paths;  // one route per node, indexed by node id
  // At a step callback: the routes changed since the previous one, when
  // the solver lists them (see step_changes.h).
  StepChanges step_changes;
  // The package's ball map when the problem is one (missing, power and
  // ground balls); empty for a plain full array.
  std::shared_ptr<const BallMap> ball_map;
  // A map routed layer by layer: the board layer (1 = top) of each node
  // id's route, 0 where it has none; empty when everything is on one layer.
  std::vector<uint8_t> path_layers;

  virtual ~Route() = default;
  // Solves for the current node counts: sets grid_x, grid_y and fills paths.
  // `step` may be empty; when not, it is called with this object at the
  // solver's progress points, with paths in a drawable state.
  virtual void compute(StepCallback step) = 0;
  // Writes the grid size for the current node counts from the interval
  // table to gx and gy, or -1 to both when the table has no entry.
  virtual void compute_grid_size(int& gx, int& gy);
  // Where a solver prints its progress and summary lines (standard output
  // unless set): the rule-based and the flow solvers print there. This
  // default ignores it: the input adapter's one line, the total length,
  // always goes to standard output.
  virtual void set_output(std::FILE*) {}

  // Sets the node counts and clears paths; refuses counts below 1.
  bool set_node(int nx, int ny);
  double length() const;
  int64_t nodesum() const;
  // Writes the route file: header line, then every path's records.
  std::ostream& print(std::ostream& out) const;
  // Checks that no grid point lies on two routes; prints each defect.
  bool _validate() const;

  int _node2id(int i, int j) const { return i * node_y + j; }
  void _id2node(int id, int& i, int& j) const {
    j = id % node_y;
    i = id / node_y;
  }
  int _grid2id(int x, int y) const { return x * grid_y + y; }
  void _id2grid(int id, int& x, int& y) const {
    y = id % grid_y;
    x = id / grid_y;
  }
  void _node2grid(int i, int j, int& x, int& y) const {
    x = (grid_x / (node_x + 1)) * (i + 1);
    y = (grid_y / (node_y + 1)) * (j + 1);
  }
};

// The interval the compiled-in table holds for an array, or 0 when it has
// no entry (counts outside 1..1000 included).
int route_table_interval(int node_x, int node_y);

std::shared_ptr<Route> get_network_flow_algo();
std::shared_ptr<Route> get_decircle_algo();
std::shared_ptr<Route> get_rule_based_algo();
std::shared_ptr<Route> get_input_adapter(const char* file_name);
