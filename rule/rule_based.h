// The rule-based solver: routes every node of the array by fixed geometric
// rules (edge walks and fans), quadrant by quadrant in a mirrored frame.
//
// Frames. Only one orientation is routed directly: before a quadrant is
// routed, the node tables are mirrored (flip_x, flip_y) and the occupancy is
// rebuilt so that the quadrant lies at small x and y and escapes through the
// top edge (y = 0) and the left edge (x = 0). node_done records whether a
// working route is already in real coordinates.
//
// Indexing. Nodes are counted from 1 here: node (i, j) sits at grid point
// (i * interval, j * interval); its path index (i - 1) * node_y + (j - 1) is
// its node id, so finished routes land in `paths` at the right place.
//
// Engines. The occupancy and the edge walk sit behind Occupancy: the
// reference engine visits every grid point, the block engine (the default)
// works run by run. Both give identical routes, stages and output.
//
// Cost: a solve walks every route of two quadrants once (plus the probes of
// balanced steps, whose paths the marking walks that follow mostly take
// over after an O(1) check); with the block engine a walk costs O(corners +
// length / 8) word operations. Memory: the frame (one bit per point of a little more
// than a quarter of the grid) while routing, then the routes themselves.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/geometry/route.h"
#include "rule/occupancy.h"
#include "rule/route_heap.h"

enum class RuleEngine { reference, fast };

class QuadrantSpeculation;
class SearchAhead;
struct SpeculatedQuadrant;
class RuleSolveProgress;
class ProgressLine;

// Aligned to a cache line so that the solvers of quadrants routed side by
// side (side_by_side.h) never write to a shared one.
class alignas(64) RouteRuleBasedImpl : public Route {
 public:
  enum class tri { column = 0, row = 1 };

  explicit RouteRuleBasedImpl(RuleEngine engine = RuleEngine::fast);
  ~RouteRuleBasedImpl() override;

  void compute(StepCallback step) override;

  // Working state (sizing, quadrant classes, table mirrors).
  void init_array();
  void dc();
  void flip_x();
  void flip_y();

  // Edge walk, fans and the central cross.
  bool rule1(Vertex& target, Vertex start, int stage, int mark);
  int rule2(tri t, int a, int stage, int count, int parity);
  void rule_central();

  // Frame transfer and occupancy rebuild.
  void add_channel(const Path& route, int q);
  void mtc(Path& route, int q) const;
  // Appends the image of `from` through the centre of the grid to `to`.
  void mirror_through_centre(const Path& from, Path& to) const;
  void save(int q);
  void copy_symm(int q);
  void load(int q);

  // Quadrant router.
  bool rule_r0(int verbose);

  // Interval search and batch table.
  bool check_d(int k);
  void compute_grid_size();
  using Route::compute_grid_size;
  // The search part of compute_grid_size, as when the table has no entry.
  void search_grid_size();
  void compute_batch(int first, int last);

  // Routes all four quadrants at the current interval.
  bool getans();
  // The rest of compute once grid_x, grid_y, max_x and max_y are set: the
  // grid line, the quadrants, the final routes and the summary line.
  // Returns whether every quadrant was routed.
  bool route_at_grid(StepCallback step);
  // The estimate and the window [lo, hi] of the interval search.
  static void search_window(int n, int m, int& est, int& lo, int& hi);

  // Threads for one solve (default: usable_threads()). With more than one,
  // getans and check_d route the quadrants side by side (side_by_side.h);
  // with one, in the one-thread order. The results are the same.
  void set_threads(int threads) { threads_ = threads; }
  int threads() const { return threads_; }
  // Speculated quadrants whose results were taken over, and those routed
  // again because their presumptions did not hold, over this object's life.
  struct SideBySideCounts {
    int adopted = 0, rerouted = 0;
  };
  SideBySideCounts side_by_side_counts() const { return side_by_side_; }
  // Probes of the interval search whose answers came from probes run ahead
  // (search_ahead.h), over this object's life.
  int probes_run_ahead() const { return probes_run_ahead_; }

  // Where progress and summary lines go (standard output by default).
  void set_output(std::FILE* out) override { out_ = out; }
  Occupancy& occupancy() { return *occ_; }

  // Throws RouteError when the working state for interval k cannot fit in
  // this machine's memory (or its coordinates overflow), before allocating.
  void refuse_if_too_large(int64_t k) const;
  // The same for the direct routes of arrays two or fewer nodes thick.
  void refuse_direct_if_too_large() const;

  static const Vertex dr[4];
  // Probes of the interval search run at once, at most (search_ahead.h).
  static constexpr int kMostProbesAhead = 3;

  Path blank_path;
  std::vector<Path> work_paths;
  int stage_max = 0;
  int interval = 0;
  int max_x = 0, max_y = 0;
  int quad_count[4] = {0, 0, 0, 0};
  int mid_x = 0, mid_y = 0;
  std::vector<std::vector<int>> node_stage;
  std::vector<std::vector<int>> node_quad;
  std::vector<std::vector<int>> node_path;
  std::vector<std::vector<int>> node_done;
  std::vector<int> unrouted_count[2];

 private:
  friend class QuadrantSpeculation;
  friend class SearchAhead;
  // The search's probe at the bisection's point: check_d here, or the
  // answer of a probe run ahead (search_ahead.h). Drops `ahead` and probes
  // here when the probes ahead cannot go on. `tick` redraws the status
  // line while it waits.
  bool probe_at(std::unique_ptr<SearchAhead>& ahead, int lo, int hi, const std::function<void()>& tick);
  // Probes ahead for the window [lo, hi] when cores and memory allow more
  // than one at a time; null otherwise.
  // `est`: the search's estimate of the interval.
  std::unique_ptr<SearchAhead> search_ahead(int lo, int hi, int est) const;
  // A solver for one probe run ahead: this one's array and engine, two
  // threads, no status line, its lines for standard error kept in `notes`,
  // stopped by `cancel`.
  // With `threads` 3 on an odd x odd array it also routes, side by side,
  // the quadrant after the first two, which the final solve takes over.
  std::unique_ptr<RouteRuleBasedImpl> probe_solver(std::shared_ptr<std::atomic<bool>> cancel,
                                                   std::string* notes, int threads) const;
  // After a passed probe: gives back what the final solve would rebuild
  // (the frame, the speculated quadrants' storage), keeping tables and routes.
  void keep_routes_only();
  // Takes over the working state of a passed probe at the chosen interval.
  void take_probe_state(RouteRuleBasedImpl& probe);
  // What one probe on `threads` threads (2 or 3) holds at interval k: a
  // frame and the tables per thread, the routes of its quadrants.
  int64_t probe_bytes(int64_t k, int threads) const;
  // A line for standard error, or for `notes_` in a probe run ahead.
  void note(const std::string& line);
  // The quadrants after quadrant 1: copies or routes 3 and 2 (q and speculation
  // as for route_quadrant) and brings the tables back to the real order.
  bool finish_quadrants(QuadrantSpeculation* speculation);
  // load(q) and rule_r0, or the speculated result when speculation has one.
  bool route_quadrant(int q, QuadrantSpeculation* speculation);
  // The side-by-side forms of getans (from a fresh state) and check_d.
  bool getans_side_by_side();
  bool check_d_side_by_side();
  bool first_two_side_by_side(QuadrantSpeculation& speculation, bool progress);
  // Whether routing side by side at interval k fits in memory; when not,
  // says so on standard error (once per solver).
  bool side_by_side_fits(int64_t k);
  std::vector<int> routed_after_first_two() const;
  // After SideBySideOutOfMemory: frees the speculation's frames and this
  // one's, and routes on one thread from now on.
  void drop_side_by_side();

  // Nodes with a route (of classes 0 and 1 only, with first_two_only).
  int64_t routed_nodes(bool first_two_only = false) const;
  void compute_direct();
  void collect_paths(const StepCallback& step);
  void print_summary(bool with_nodesum);
  void reset_occupancy();
  Vertex frame(Vertex v, int q) const;
  int bitmap_rows() const;
  int bitmap_words() const;
  NodeProbe node_probe() const;

  // The last successful probe from the top (0) and the left (1) edge, kept
  // until the frame is rebuilt. A marking walk from the same start toward
  // the probe's target, or toward the node it reached when its last run is
  // inward, takes its path instead of walking again while that path is
  // still free and its node still unrouted (see replays()).
  struct ProbeMemo {
    bool valid = false;
    bool inward = false;  // the last run is inward (ends_inward)
    Vertex start, target, node;
    std::vector<Vertex> corners;
    // Bounding boxes (low, high corner) of the routes claimed since the
    // probe; complete while `known` equals the frame's change count.
    std::vector<std::pair<Vertex, Vertex>> claimed;
    uint64_t known = 0;
  };
  void note_claimed_route(uint64_t before);
  static bool ends_inward(const std::vector<Vertex>& corners, Vertex in);
  bool replays(const ProbeMemo& memo, Vertex start, Vertex target) const;
  void forget_probes();

  RuleEngine engine_;
  ProbeMemo memo_[2];
  RouteHeap heap_;
  std::unique_ptr<Occupancy> occ_;
  // Speculated quadrants of earlier check_d calls, kept so that the next
  // ones reuse their workers' storage (fresh storage costs its page faults
  // again); dropped by getans.
  std::vector<std::unique_ptr<SpeculatedQuadrant>> spare_quadrants_;
  std::FILE* out_ = stdout;
  std::vector<Vertex> corners_;  // scratch of rule1
  int threads_;
  SideBySideCounts side_by_side_;
  // The status line of the solve under way (solve_progress.h), shared with
  // the solvers of quadrants routed side by side; null outside route_at_grid.
  RuleSolveProgress* progress_ = nullptr;
  // Redraws the interval search's status line when due, while a probe of
  // the search routes on this solver (null otherwise). Called where the
  // solve's line would be updated: after each routed node and while the
  // thread waits for a quadrant routed side by side; this thread only.
  const std::function<void()>* probe_tick_ = nullptr;
  // Prints "\rK/4 done" and tells the status line so.
  void quadrants_done(int k);
  bool one_thread_noted_ = false;
  // Set by another thread to make rule_r0 give up (a speculated quadrant
  // that is no longer needed); null outside speculation.
  const std::atomic<bool>* cancel_ = nullptr;
  // Set by the search to stop a probe run ahead that it can no longer reach;
  // shared with the probe's speculated quadrants. Null outside such probes.
  const std::atomic<bool>* probe_cancel_ = nullptr;
  bool cancelled() const {
    return (cancel_ && cancel_->load(std::memory_order_relaxed)) ||
           (probe_cancel_ && probe_cancel_->load(std::memory_order_relaxed));
  }
  std::string* notes_ = nullptr;
  // False in probes run ahead: the status line belongs to the search's thread.
  bool status_line_ = true;
  // A probe run ahead: the search checked the memory of its two threads.
  bool memory_reserved_ = false;
  // The state came from a probe that was not the last one printed: the
  // final solve prints the first two quadrants' lines, as a fresh one would.
  bool announce_first_two_ = false;
  int probes_run_ahead_ = 0;
  // A probe run ahead that routes the quadrant after the first two too.
  bool finish_ahead_ = false;
  // Keeps probe_cancel_'s flag alive while this solver or its speculated
  // quadrants may read it.
  std::shared_ptr<std::atomic<bool>> cancel_owner_;
  // The speculated quadrant after the first two of a passed probe run ahead,
  // still routing or done, for getans. Last member: destroyed (its threads
  // joined) before the state they read.
  std::unique_ptr<QuadrantSpeculation> kept_speculation_;
};
