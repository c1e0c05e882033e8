// The network-flow solver: escape routing as a flow problem on a split-node
// grid network, solved by minimum-cost flow ("flow") or by Dinic's maximum
// flow ("decircle").
//
// Arc store invariants:
//  - arcs 0 and 1 are placeholders, so arc index 0 stands for "no arc";
//  - arcs come in pairs: 2m is forward, 2m+1 its reverse (partner = e ^ 1);
//    a reverse arc starts with cap 0 and the negated cost;
//  - each graph node's arcs form a list through head/next, and every
//    algorithm visits a node's arcs newest first. That order decides every
//    tie, so the routes depend on the order in which build_model adds arcs.
//  - push() moves flow and keeps cap >= 0.
//
// For speed the algorithms do not chase next[] through `edges` at run
// time: index_arcs() lays every node's arcs out as contiguous slots in the
// same newest-first order, each slot carrying its arc's head, residual
// capacity, its partner's capacity and its cost, so a node's scan reads one
// short run of memory. Slot capacities mirror `edges`: push() updates both,
// and every public algorithm first refreshes the slots from `edges`, so
// the arc store stays the single truth between calls.
//
// The solve and the interval search's probes do not use the arc store:
// they run on GridNetwork (grid_network.h), which holds the same network
// without arc records, 28 to 32 bytes per grid point in use against the
// arc store's 680 (the memory guard counts 56: Dinic's frames at their
// worst-case depth), and makes the same searches in the same order. The arc
// store stays the reference for the tests, the generic graphs of the
// graph tests and decircle(), which takes a solve's flow over first.
//
// Complexity on a grid of G points (about 2G graph nodes, 10G arcs):
// build_model O(G); one Dinic phase O(nodes labelled + augmenting work);
// one cost search O(scans of the nodes it queues), stopped once the sink's
// label is final (min_cost_flow.cpp); the minimum-cost solve runs one
// search per routed node. model_size.cpp keeps the exact byte counts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "flow/grid_network.h"
#include "flow/interval_bound.h"
#include "model/geometry/route.h"

class RouteNetworkFlowImpl : public Route {
 public:
  struct Edge {
    int32_t to;
    int32_t from;
    int32_t cap;
    double cost;
  };

  std::vector<int32_t> head;  // per graph node: newest arc leaving it, 0 = none
  std::vector<int32_t> next;  // per arc: next older arc of the same node
  std::vector<Edge> edges;
  std::vector<int32_t> cur;    // Dinic current arc, as a slot
  std::vector<int32_t> level;  // Dinic label, 0 = unlabelled
  bool decircle_mode = false;

  explicit RouteNetworkFlowImpl(bool decircle) : decircle_mode(decircle) {}

  // The ball map this solver routes, or null for a full array (no map, or
  // a map with a signal ball at every position and no interval of its
  // own). With a map, only its signal balls have sources, no route passes
  // the point of any ball, and the positions of other balls and of none
  // keep empty routes. The grid size is the map's `interval` when it gives
  // one; otherwise the smallest interval at which every signal ball
  // escapes, searched for below the full array's. Where not every signal
  // ball can escape, "flow" routes the most that can with the least total
  // length among those, "decircle" the most.
  const BallMap* routed_map() const;
  // The units a full flow of the current problem carries: the signal balls
  // of a map, else every node.
  int64_t pins_to_route() const;
  // The grid-size search's probe lines and the solve's lines go there.
  void set_output(std::FILE* out) override { out_ = out; }

  // Arc store.
  void init_graph(int n);
  void add_edge(int u, int v, int cap, double cost);
  // Moves d units along arc e (and back along its partner).
  void push(int e, int d) {
    edges[size_t(e)].cap -= d;
    edges[size_t(e ^ 1)].cap += d;
    if (indexed_arcs_ == edges.size()) push_slot_caps(arc_slot[size_t(e)], d);
    if (step_routes_.noting) note_arc(e);
  }

  // Dinic's maximum flow.
  bool dinic_labeling(int s, int t);
  int dinic_augment(int t, int u, int f);
  int compute_maximum_flow(int s, int t, StepCallback step);

  // The escape network of the current node counts and grid size.
  // Throws RouteError when the model cannot fit in memory or its ids
  // overflow 32 bits; nothing is allocated in that case.
  void build_model(int& s, int& t);
  // The guard alone, for the current grid size: the grid network that the
  // solve and the probes build. build_model() checks the arc store's size.
  void check_model_fits() const;
  int grid_id(int x, int y) const { return 2 * _grid2id(x, y) + 1; }
  void grid_xy(int id, int& x, int& y) const { _id2grid((id - 1) >> 1, x, y); }

  // Grid size: the interval table first, else search_interval() below the
  // interval that the bound gives (set_interval_bound), if any.
  void compute_grid_size(int& gx, int& gy) override;
  // Where the search takes a known feasible interval from: the driver gives
  // a rule solve's. Without one the search starts from the longer side.
  void set_interval_bound(IntervalBound bound) { interval_bound_ = std::move(bound); }
  const IntervalBound& interval_bound() const { return interval_bound_; }
  // Bisection over intervals 1 .. max(node_x, node_y) + 1 with a maximum
  // flow per probe, printing each probe. Returns the smallest interval at
  // which every node escapes (the upper end untested). An interval known to
  // be feasible (`feasible` >= 1) lowers the upper end to it. Leaves grid_x
  // and grid_y as they were. Throws the model guard's RouteError, before
  // any probe it could not use, once the smallest interval the search can
  // still settle on (interval_floor.h) has a model that cannot fit.
  int search_interval(int64_t feasible = 0);
  // Sets the grid to a search probe's size when its model fits in memory.
  bool probe_fits(int64_t px, int64_t py);

  // Minimum-cost flow by successive shortest paths (SPFA).
  int shortest_path(int s, int t, std::vector<double>& dist, std::vector<int>& pre,
                    bool find_cycle);
  void compute_costflow(int s, int t, int& flow, double& cost, StepCallback step);

  // Solving and route extraction.
  void compute(StepCallback step) override;
  // Everything compute() does after the grid size is known: builds the
  // model, runs the flow of the mode and fills paths. Needs grid_x, grid_y.
  void solve(StepCallback step);
  Path compute_path(int x, int y, int t);
  void do_callback(int t, StepCallback step);

  // Cancels one negative cycle reachable from b; returns its cost, or 0.0.
  // After a solve it first takes the solve's flow into the arc store.
  double decircle(int a, int b);

  // The solve and the interval search's probes run on the grid network,
  // which holds the flow without arc records. This builds the arc store of
  // the current model and gives it the grid network's flow; from then on
  // the arc store holds the flow, as after build_model().
  void hold_flow_in_arc_store();
  // Whether the grid network, not the arc store, holds the current flow.
  bool grid_holds_flow() const { return grid_holds_flow_; }

  // Lays out every node's arcs as slots, newest first, if the arc store
  // changed since the last call; otherwise refreshes the slot capacities
  // from `edges`.
  void index_arcs();

  // One arc as the searches scan it: 16 bytes, so that a grid point's
  // arcs share about one cache line. rcap copies the partner's capacity,
  // which the sink-side labelling reads for every arc. The cost is a float;
  // index_arcs() refuses costs that a float does not hold exactly (this
  // model's costs are 0, 1 and their negations). Slots 0 and 1 stand for
  // the placeholder arcs and belong to no node.
  struct Slot {
    int32_t to;
    int32_t cap;
    int32_t rcap;
    float cost;
  };
  // Node u's arcs are slots[slot_begin[u] .. slot_begin[u + 1]).
  std::vector<Slot> slots;
  std::vector<int32_t> slot_rev;  // per slot: the partner arc's slot
  std::vector<int32_t> slot_arc;  // per slot: its index into edges
  std::vector<int32_t> slot_begin;
  std::vector<int32_t> arc_slot;  // per arc: its slot

 private:
  // The algorithms on the slots, without the refresh of the public calls.
  bool label(int s, int t);
  int augment(int t, int u, int f);
  int max_flow(int s, int t, const StepCallback& step);
  // Leaves in label_ each node's distance and the slot by which it was
  // last improved (-1 if never); a label is valid only while its `search`
  // equals search_ (older ones read as unreached). With `stop_at` >= 0 the
  // search ends as soon as the sink's label equals it (see min_cost_flow.cpp).
  int spfa(int s, int t, bool find_cycle, double stop_at = -1.0);
  // Node v's label as the current search sees it.
  bool labelled(size_t v) const { return label_[v].search == search_; }
  // `read`, when given, receives the grid points whose arcs the walk read.
  Path walk_route(int x, int y, int t, std::vector<int32_t>* read = nullptr);
  void rebuild_paths(int t);
  // do_callback on slots already in step with the arc store.
  void show_step(int t, const StepCallback& step);
  void push_slot_caps(int k, int d) {
    Slot& a = slots[size_t(k)];
    Slot& r = slots[size_t(slot_rev[size_t(k)])];
    a.cap -= d;
    a.rcap += d;
    r.cap += d;
    r.rcap -= d;
  }
  void push_slot(int k, int d) {
    push_slot_caps(k, d);
    const int e = slot_arc[size_t(k)];
    edges[size_t(e)].cap -= d;
    edges[size_t(e ^ 1)].cap += d;
    if (step_routes_.noting) note_arc(e);
  }

  // The routes of the step display (step_routes.cpp). A route's walk reads
  // the arcs leaving the out-nodes of the grid points it passes, and
  // nothing else: a route none of whose points had such an arc changed
  // since its last walk walks the same again. So each walk keeps the
  // points it read, the pushes note the points whose out-node arcs they
  // change, and a step walks again only the routes that read a noted
  // point, listing them in step_changes. Cost per step: the changed
  // routes' walks; memory: 5 bytes per grid point and 4 per point walked.
  struct StepRoutes {
    bool noting = false;               // pushes note their points
    std::vector<int32_t> walker;       // per grid point: the route whose walk read it, or -1
    bool shared = false;               // two walks read one point: walk all at the next step
    std::vector<std::vector<int32_t>> walked;  // per route: the points its walk read
    std::vector<uint8_t> noted;        // per grid point: an arc of its out-node changed
    std::vector<int32_t> noted_list;
    std::vector<uint32_t> taken;       // per route: the step that walks it again
    uint32_t step = 0;
    std::vector<int32_t> changed;
  };
  StepRoutes step_routes_;
  void note_arc(int e);
  void note_node(int u);
  // Walks every route, keeping what each read, and lists them all.
  void walk_all_routes(int t);
  // Walks again the routes that read a noted point, and lists them.
  void walk_changed_routes(int t);
  void keep_walk(int id);

  size_t indexed_arcs_ = 0;

  // The solve's flows on the grid network (grid_solve.cpp).
  GridNetwork grid_;
  bool grid_holds_flow_ = false;
  std::vector<int32_t> grid_changes_;  // points the grid's pushes changed since the last step
  void build_grid_network();
  void grid_costflow(const StepCallback& step);
  int grid_max_flow(const StepCallback& step);
  void reset_step_routes();
  void release_arc_store();
  int64_t held_bytes() const;

  // Scratch reused between calls.
  struct Frame {
    int32_t u, f, sum;
  };
  std::vector<Frame> frames_;
  std::vector<int32_t> queue_;
  std::vector<int32_t> enqueued_;
  // One record per node, so that a relaxation touches one cache line.
  struct Label {
    double dist;
    int32_t via;
    uint16_t queued;
    uint16_t pad;
    uint32_t search;
  };
  std::vector<Label> label_;
  uint32_t search_ = 0;
  std::vector<uint32_t> visited_;
  uint32_t visit_stamp_ = 0;

 private:
  std::FILE* out_ = stdout;  // where the probe and solve lines go
  IntervalBound interval_bound_;
};

// Runs the interval search for a node_x by node_y array, ignoring the
// interval table, and returns the interval found. Prints the probe lines.
int network_flow_interval(int node_x, int node_y);
