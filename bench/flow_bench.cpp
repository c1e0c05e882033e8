// The network-flow solver against LEMON on the same escape network:
// "flow" against CostScaling and NetworkSimplex (minimum-cost flow),
// "decircle" (Dinic) against Preflow (maximum flow). Every case runs in a
// child process so that its peak memory is its own; the summary prints
// them side by side. Arrays are square, at the interval table's interval;
// every time includes building the network.
//
//   flow_bench [--max_n=N] [--ours_cpus=LIST] [--lemon_cpus=LIST] [benchmark flags]
//
// --max_n (default 50) adds the sizes up to N of 10, 20, ..., 70; the CPU
// lists (such as 12,13) pin the children of this program's solvers and of
// LEMON's, so that each runs on cores of its own.
#include <benchmark/benchmark.h>
#include <lemon/cost_scaling.h>
#include <lemon/network_simplex.h>
#include <lemon/preflow.h>
#include <lemon/smart_graph.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "flow/network_flow.h"

namespace {

// A Measure left at its zeros stands for a case without a result; print_summary tests peak_mb
// against 0 to tell.
struct Measure {
  double seconds = 0;      // wall clock, as the run saw it
  double cpu_seconds = 0;  // the child's user + system time
  double value = 0;        // total length, or flow value
  double peak_mb = 0;
  double bytes_per_point = 0;
};

using Key = std::pair<std::string, int>;  // solver, array size
std::map<Key, Measure> results;

const int kSizes[] = {10, 20, 30, 40, 50, 60, 70};
int max_n = 50;
std::string ours_cpus, lemon_cpus;

// Nodes sit at k, 2k, ..., nk and the border at 0 and k(n + 1). For n = 10 and k = 4 the last
// coordinate is 44, so a side has 45 points.
int grid_side(int n, int k) { return k * (n + 1) + 1; }

// Pins the calling process to the cores of a list such as "12,13".
void pin_to(const std::string& cpus) {
  if (cpus.empty()) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  std::stringstream list(cpus);
  for (std::string item; std::getline(list, item, ',');) CPU_SET(std::atoi(item.c_str()), &set);
  sched_setaffinity(0, sizeof set, &set);
}

// Runs `work` (returning {seconds, value}) in a child; the parent reads the
// child's peak resident size from wait4.
template <class Work>
Measure in_child(Work work, double grid_points, const std::string& cpus) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    pin_to(cpus);
    if (!std::freopen("/dev/null", "w", stdout)) _exit(2);
    std::pair<double, double> r = work();
    ssize_t written = write(fds[1], &r, sizeof r);
    _exit(written == ssize_t(sizeof r) ? 0 : 1);
  }
  close(fds[1]);
  std::pair<double, double> r{0, 0};
  ssize_t got = read(fds[0], &r, sizeof r);
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Measure m;
  if (got == ssize_t(sizeof r) && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    m.seconds = r.first;
    m.value = r.second;
  }
  m.cpu_seconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  m.peak_mb = double(usage.ru_maxrss) / 1024.0;
  m.bytes_per_point = double(usage.ru_maxrss) * 1024.0 / grid_points;
  return m;
}

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The value is the route length in both modes, so it can be set against CostScaling's total cost
// but not against Preflow's flow value. Construction is timed too, as the LEMON functions time
// building their network.
std::pair<double, double> solve_ours(int n, int k, bool decircle) {
  auto start = std::chrono::steady_clock::now();
  RouteNetworkFlowImpl route(decircle);
  route.set_node(n, n);
  route.grid_x = route.grid_y = grid_side(n, k);
  route.solve(Route::StepCallback());
  return {since(start), route.length()};
}

// The solver's escape network, rebuilt in LEMON: in- and
// out-node per grid point, unit capacities, unit cost per step.
struct LemonNetwork {
  using Graph = lemon::SmartDigraph;
  Graph g;
  // The maps are tied to g and grow as arcs are added, so g must be declared, and thus
  // constructed, before them.
  Graph::ArcMap<int> cap{g}, cost{g};
  Graph::Node s, t;

  LemonNetwork(int n, int k) {
    const int side = grid_side(n, k), points = side * side;
    // Two nodes per grid point plus source and sink: a side of 45 gives 2025 points and 4052
    // nodes.
    g.reserveNode(2 * points + 2);
    std::vector<Graph::Node> in, out;
    in.reserve(size_t(points));
    out.reserve(size_t(points));
    for (int p = 0; p < points; ++p) {
      in.push_back(g.addNode());
      out.push_back(g.addNode());
    }
    s = g.addNode();
    t = g.addNode();
    auto arc = [&](Graph::Node a, Graph::Node b, int c) {
      Graph::Arc e = g.addArc(a, b);
      cap[e] = 1;
      cost[e] = c;
    };
    auto id = [side](int x, int y) { return size_t(x * side + y); };
    for (int x = 0; x < side; ++x) {
      for (int y = 0; y < side; ++y) {
        // With capacity 1 on this inner arc, at most one unit of flow passes through a grid point,
        // which keeps routes from sharing points.
        arc(in[id(x, y)], out[id(x, y)], 0);
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int d = 0; d < 4; ++d) {
          int nx = x + dx[d], ny = y + dy[d];
          // Each point adds only its outgoing arcs; the opposite direction comes when the loop
          // reaches the neighbour.
          if (nx >= 0 && ny >= 0 && nx < side && ny < side) arc(out[id(x, y)], in[id(nx, ny)], 1);
        }
        bool border = x == 0 || y == 0 || x == side - 1 || y == side - 1;
        bool corner = (x == 0 || x == side - 1) && (y == 0 || y == side - 1);
        // Corners need no exit: a route can reach one only through a neighbouring border point,
        // which has its own arc to the sink.
        if (border && !corner) arc(out[id(x, y)], t, 0);
      }
    }
    // One unit per node enters at its in-node, so a node's point is also used up by its own route
    // and closed to others.
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) arc(s, in[id(k * (i + 1), k * (j + 1))], 0);
  }
};

std::pair<double, double> solve_cost_scaling(int n, int k) {
  auto start = std::chrono::steady_clock::now();
  LemonNetwork net(n, k);
  lemon::CostScaling<LemonNetwork::Graph, int, int> cs(net.g);
  // Every node escapes at these intervals, so the flow value is n * n.
  cs.upperMap(net.cap).costMap(net.cost).stSupply(net.s, net.t, n * n);
  bool optimal = cs.run() == lemon::CostScaling<LemonNetwork::Graph, int, int>::OPTIMAL;
  // No route length is negative, so a failed run cannot be mistaken for a matching optimum.
  double total = optimal ? double(cs.totalCost()) : -1.0;
  return {since(start), total};
}

std::pair<double, double> solve_network_simplex(int n, int k) {
  auto start = std::chrono::steady_clock::now();
  LemonNetwork net(n, k);
  lemon::NetworkSimplex<LemonNetwork::Graph, int, int> ns(net.g);
  ns.upperMap(net.cap).costMap(net.cost).stSupply(net.s, net.t, n * n);
  bool optimal = ns.run() == lemon::NetworkSimplex<LemonNetwork::Graph, int, int>::OPTIMAL;
  double total = optimal ? double(ns.totalCost()) : -1.0;
  return {since(start), total};
}

// Preflow only maximises the flow; the arc costs are built but not used.
std::pair<double, double> solve_preflow(int n, int k) {
  auto start = std::chrono::steady_clock::now();
  LemonNetwork net(n, k);
  lemon::Preflow<LemonNetwork::Graph, LemonNetwork::Graph::ArcMap<int>> pf(net.g, net.cap, net.s,
                                                                           net.t);
  pf.run();
  return {since(start), double(pf.flowValue())};
}

template <class Work>
void run_case(benchmark::State& state, const std::string& name, Work work) {
  const int n = int(state.range(0)), k = int(state.range(1));
  const double points = double(grid_side(n, k)) * grid_side(n, k);
  const bool lemon = name != "flow" && name != "decircle";
  Measure m;
  for (auto _ : state) {
    m = in_child([&] { return work(n, k); }, points, lemon ? lemon_cpus : ours_cpus);
    state.SetIterationTime(m.seconds);
  }
  state.counters["cpu_s"] = m.cpu_seconds;
  state.counters["peak_MB"] = m.peak_mb;
  state.counters["bytes/point"] = m.bytes_per_point;
  state.counters["value"] = m.value;
  results[{name, n}] = m;
}

void BM_Flow(benchmark::State& state) {
  run_case(state, "flow", [](int n, int k) { return solve_ours(n, k, false); });
}
void BM_LemonCostScaling(benchmark::State& state) {
  run_case(state, "costscaling", solve_cost_scaling);
}
void BM_Decircle(benchmark::State& state) {
  run_case(state, "decircle", [](int n, int k) { return solve_ours(n, k, true); });
}
void BM_LemonNetworkSimplex(benchmark::State& state) {
  run_case(state, "networksimplex", solve_network_simplex);
}
void BM_LemonPreflow(benchmark::State& state) { run_case(state, "preflow", solve_preflow); }

// Registered after the flags are read: the sizes depend on --max_n.
void register_cases() {
  auto sizes = [](benchmark::internal::Benchmark* b) {
    for (int n : kSizes)
      if (n <= max_n) b->Args({n, route_table_interval(n, n)});
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
  };
  sizes(benchmark::RegisterBenchmark("BM_Flow", BM_Flow));
  sizes(benchmark::RegisterBenchmark("BM_LemonCostScaling", BM_LemonCostScaling));
  sizes(benchmark::RegisterBenchmark("BM_LemonNetworkSimplex", BM_LemonNetworkSimplex));
  sizes(benchmark::RegisterBenchmark("BM_Decircle", BM_Decircle));
  sizes(benchmark::RegisterBenchmark("BM_LemonPreflow", BM_LemonPreflow));
}

// The summary gives each child's wall-clock seconds (its own run, network
// build included) and CPU seconds; on a shared machine the wall clock
// measures the neighbours too, so both are printed.
void print_summary() {
  auto get = [](const std::string& name, int n) {
    auto it = results.find({name, n});
    return it == results.end() ? Measure{} : it->second;
  };
  auto ratio = [](const Measure& ours, const Measure& lemon) {
    return lemon.seconds > 0 ? ours.seconds / lemon.seconds : 0.0;
  };
  std::printf(
      "\nWall seconds (CPU seconds in brackets); ratio = ours / LEMON's wall time; lengths: "
      "flow's total against CostScaling's optimum; MB: peak resident size.\n");
  std::printf("%7s %5s | %15s %15s %15s %5s %6s | %15s %15s %5s | %7s %7s %7s %6s\n", "array",
              "grid", "flow", "costscaling", "netsimplex", "ratio", "length", "decircle", "preflow",
              "ratio", "flow MB", "dec MB", "CS MB", "B/pt");
  auto cell = [](const Measure& m) {
    char text[32];
    if (m.peak_mb == 0)
      std::snprintf(text, sizeof text, "-");
    else
      std::snprintf(text, sizeof text, "%.2f (%.2f)", m.seconds, m.cpu_seconds);
    return std::string(text);
  };
  for (int n : kSizes) {
    const int side = grid_side(n, route_table_interval(n, n));
    Measure f = get("flow", n), cs = get("costscaling", n), ns = get("networksimplex", n);
    Measure d = get("decircle", n), pf = get("preflow", n);
    if (f.peak_mb == 0 && d.peak_mb == 0 && cs.peak_mb == 0) continue;
    const char* lengths = f.peak_mb == 0 || cs.peak_mb == 0 ? "-" : f.value == cs.value ? "equal" : "DIFFER";
    const Measure& mem = f.peak_mb > 0 ? f : d;
    std::printf("%3dx%-3d %5d | %15s %15s %15s %5.2f %6s | %15s %15s %5.2f | %7.1f %7.1f %7.1f %6.0f\n", n,
                n, side, cell(f).c_str(), cell(cs).c_str(), cell(ns).c_str(), ratio(f, cs), lengths,
                cell(d).c_str(), cell(pf).c_str(), ratio(d, pf), f.peak_mb, d.peak_mb, cs.peak_mb,
                mem.bytes_per_point);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // This program's own flags first; the rest go to the benchmark library.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--max_n=", 0) == 0)
      max_n = std::atoi(arg.c_str() + 8);
    else if (arg.rfind("--ours_cpus=", 0) == 0)
      ours_cpus = arg.substr(12);
    else if (arg.rfind("--lemon_cpus=", 0) == 0)
      lemon_cpus = arg.substr(13);
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  register_cases();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  print_summary();
  benchmark::Shutdown();
  return 0;
}
