// The solve driver: interval, four quadrants, final routes and summary.
#include <algorithm>
#include <cstdio>
#include <new>
#include <sstream>

#include "rule/rule_based.h"
#include "rule/side_by_side.h"
#include "rule/solve_progress.h"

bool RouteRuleBasedImpl::getans() {
  spare_quadrants_.clear();
  if ((node_x + 1) * interval != max_x) {
    kept_speculation_.reset();
    if (threads_ > 1 && side_by_side_fits(max_x / (node_x + 1))) {
      try {
        return getans_side_by_side();
      } catch (const SideBySideOutOfMemory&) {
        drop_side_by_side();
      }
    }
    init_array();
    dc();
    if (progress_) progress_->plan(quad_count);
    rule_central();
    load(0);
    if (!rule_r0(0)) return false;
    save(0);
    quadrants_done(1);
    flip_y();
    load(1);
    if (!rule_r0(0)) return false;
    quadrants_done(2);
  } else {
    // A probe of the search passed at this interval: its quadrants stand.
    if (progress_) progress_->plan(quad_count, routed_nodes(true));
    if (announce_first_two_) {
      // Not the last probe printed: the lines are those of a fresh solve.
      quadrants_done(1);
      quadrants_done(2);
    }
    if (kept_speculation_) {
      // The probe ran ahead and routed the quadrant after these meanwhile.
      std::unique_ptr<QuadrantSpeculation> speculation = std::move(kept_speculation_);
      return finish_quadrants(speculation.get());
    }
  }
  return finish_quadrants(nullptr);
}

int64_t RouteRuleBasedImpl::routed_nodes(bool first_two_only) const {
  int64_t routed = 0;
  for (int i = 1; i <= node_x; ++i)
    for (int j = 1; j <= node_y; ++j)
      routed += node_stage[i][j] != UNROUTED && (!first_two_only || node_quad[i][j] <= 1);
  return routed;
}

void RouteRuleBasedImpl::note(const std::string& line) {
  if (notes_)
    *notes_ += line;
  else
    std::fputs(line.c_str(), stderr);
}

void RouteRuleBasedImpl::drop_side_by_side() {
  note("rule-based backend: out of memory for a second routing frame: routing on one thread\n");
  one_thread_noted_ = true;
  spare_quadrants_.clear();
  occ_->release();
  threads_ = 1;  // the memory for a second frame is not there
}

bool RouteRuleBasedImpl::route_quadrant(int q, QuadrantSpeculation* speculation) {
  if (speculation) return speculation->settle(q);
  load(q);
  return rule_r0(0);
}

bool RouteRuleBasedImpl::finish_quadrants(QuadrantSpeculation* speculation) {
  save(1);
  flip_x();
  // When both remaining quadrants are copies, the frame has done its work:
  // give its memory back before the copies double the routes.
  if (quad_count[0] == quad_count[3] && quad_count[2] == quad_count[1]) occ_->release();
  if (quad_count[0] == quad_count[3]) {
    copy_symm(0);
    if (progress_) progress_->copied(quad_count[3]);
  } else {
    if (!route_quadrant(3, speculation)) return false;
    save(3);
  }
  quadrants_done(3);
  flip_y();
  if (quad_count[2] == quad_count[1]) {
    copy_symm(1);
    if (progress_) progress_->copied(quad_count[2]);
  } else {
    if (!route_quadrant(2, speculation)) return false;
    save(2);
  }
  if (progress_) progress_->all_done(routed_nodes());
  quadrants_done(4);
  flip_x();
  return true;
}

void RouteRuleBasedImpl::quadrants_done(int k) {
  const std::string text = std::to_string(k) + "/4 done";
  const bool shared = progress_ && out_ == stdout;
  if (shared) progress_->before_stdout();
  std::fprintf(out_, "\r%s", text.c_str());
  std::fflush(out_);
  if (shared) progress_->stdout_shows(text);
}

void RouteRuleBasedImpl::print_summary(bool with_nodesum) {
  std::ostringstream line;
  line << "\rFinished, node_x = " << node_x << ", node_y = " << node_y
       << ", cost = " << length() << ", interval = " << interval;
  if (with_nodesum) line << ", nodesum = " << nodesum();
  line << "\n";
  std::fputs(line.str().c_str(), out_);
  std::fflush(out_);
}

void RouteRuleBasedImpl::collect_paths(const StepCallback& step) {
  paths.assign(size_t(node_x) * size_t(node_y), Path());
  if (step) {
    for (int i = 1; i <= node_x; ++i)
      for (int j = 1; j <= node_y; ++j)
        if (node_stage[i][j] != UNROUTED) stage_max = std::max(stage_max, node_stage[i][j]);
    // The path indices by stage, in scan order (a counting sort), so that
    // each stage costs its own routes rather than a scan of the array.
    std::vector<size_t> first(size_t(stage_max) + 2, 0);
    for (int i = 1; i <= node_x; ++i)
      for (int j = 1; j <= node_y; ++j)
        if (node_stage[i][j] >= 0 && node_stage[i][j] <= stage_max) ++first[size_t(node_stage[i][j]) + 1];
    for (size_t r = 1; r < first.size(); ++r) first[r] += first[r - 1];
    std::vector<int> by_stage(first.back());
    std::vector<size_t> filled(first.begin(), first.end() - 1);
    for (int i = 1; i <= node_x; ++i)
      for (int j = 1; j <= node_y; ++j)
        if (node_stage[i][j] >= 0 && node_stage[i][j] <= stage_max)
          by_stage[filled[size_t(node_stage[i][j])]++] = node_path[i][j];
    for (int r = 0; r <= stage_max; ++r) {
      step_changes.list_next();
      for (size_t k = first[size_t(r)]; k < first[size_t(r) + 1]; ++k) {
        const int id = by_stage[k];
        Path& to = paths[size_t(id)];
        for (const Vertex& v : work_paths[size_t(id)]) to.append(v);
        step_changes.add(id);
      }
      step(this);
    }
    return;
  }
  if (engine_ == RuleEngine::reference) {
    for (int i = 1; i <= node_x; ++i)
      for (int j = 1; j <= node_y; ++j) {
        Path& to = paths[size_t(node_path[i][j])];
        for (const Vertex& v : work_paths[size_t(node_path[i][j])]) to.append(v);
      }
    return;
  }
  // Working routes never hold collinear neighbours, so appending their
  // points one by one would rebuild them unchanged; and work_paths is indexed
  // by path index like paths: hand the whole list over.
  paths = std::move(work_paths);
  work_paths.clear();
}

void RouteRuleBasedImpl::compute_direct() {
  refuse_direct_if_too_large();
  interval = 1;
  grid_x = node_x + 2;
  grid_y = node_y + 2;
  max_x = node_x + 1;
  max_y = node_y + 1;
  std::fprintf(out_, "Found grid size: %dx%d\n", max_x, max_y);
  std::vector<int> edge(size_t(node_x + 4) * size_t(node_y + 4), 0);
  auto edge_of = [&](int i, int j) -> int& { return edge[size_t(i) * size_t(node_y + 4) + j]; };
  if (node_x > 2) {
    for (int i = 1; i <= node_x; ++i) {
      edge_of(i, 1) = 0;
      if (node_y == 2) edge_of(i, 2) = 1;
    }
  } else {
    for (int j = 1; j <= node_y; ++j) {
      edge_of(1, j) = 2;
      if (node_x == 2) edge_of(2, j) = 3;
    }
  }
  paths.assign(size_t(node_x) * size_t(node_y), Path());
  size_t d = 0;
  for (int i = 1; i <= node_x; ++i)
    for (int j = 1; j <= node_y; ++j, ++d) {
      paths[d].append(Vertex(i, j));
      paths[d].append(Vertex(i, j) + dr[edge_of(i, j)]);
    }
  print_summary(false);
}

void RouteRuleBasedImpl::compute(StepCallback step) {
  try {
    if (std::min(node_x, node_y) <= 2) {
      compute_direct();
      return;
    }
    compute_grid_size();
    route_at_grid(step);
  } catch (const std::bad_alloc&) {
    throw RouteError("rule-based backend: out of memory for a " + std::to_string(node_x) + "x" +
                     std::to_string(node_y) + " array at interval " + std::to_string(interval));
  } catch (const RouteError&) {
    throw;
  } catch (const std::exception& e) {
    // Anything else a thread of the solve met (every thread is joined by
    // then): a run that failed, with its reason.
    throw RouteError(std::string("rule-based backend: ") + e.what());
  }
}

bool RouteRuleBasedImpl::route_at_grid(StepCallback step) {
  std::fprintf(out_, "Found grid size: %dx%d\n", max_x, max_y);
  heap_.begin();
  // On a terminal, the status line stands until the quadrants are done.
  bool routed;
  {
    RuleSolveProgress progress(int64_t(node_x) * node_y, "");
    progress_ = &progress;
    try {
      routed = getans();
    } catch (...) {
      progress_ = nullptr;
      throw;
    }
    progress_ = nullptr;
  }
  // The frame is not needed for the copy into paths; give its memory back
  // before the final routes are assembled.
  occ_->release();
  collect_paths(step);
  print_summary(true);
  return routed;
}

std::shared_ptr<Route> get_rule_based_algo() { return std::make_shared<RouteRuleBasedImpl>(); }
