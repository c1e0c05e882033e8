#include "input/input_adapter.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <iostream>

RouteInputAdapterImpl::RouteInputAdapterImpl(const char* name) : file_name(name) {}

std::shared_ptr<Route> get_input_adapter(const char* file_name) {
  return std::make_shared<RouteInputAdapterImpl>(file_name);
}

namespace {

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

void RouteInputAdapterImpl::compute(StepCallback) {
  std::ifstream in(file_name);
  if (!in) throw RouteError("cannot open path list file " + quoted(file_name));

  Path scratch;
  for (;;) {
    bool parsed = scratch.read(in);
    if (in.bad()) throw RouteError("cannot read path list file " + quoted(file_name));
    if (in.fail()) break;
    if (!parsed)
      throw RouteError("path list file " + quoted(file_name) + ": route " +
                       std::to_string(paths.size() + 1) + " is not a list of (x,y) groups");
    paths.push_back(scratch);
  }
  if (paths.empty()) throw RouteError("path list file " + quoted(file_name) + " holds no route");

  // The largest end point in each direction lies on the last column and row
  // of the grid in a full solution.
  int max_x = 0, max_y = 0;
  for (const Path& path : paths) {
    max_x = std::max(max_x, path.back().x);
    max_y = std::max(max_y, path.back().y);
  }
  if (max_x == INT_MAX || max_y == INT_MAX)
    throw RouteError("path list file " + quoted(file_name) + ": coordinates too large for a grid");
  grid_x = max_x + 1;
  grid_y = max_y + 1;

  if (paths.size() == 1) {
    node_x = node_y = 1;
    grid_x = grid_y = 3;
  } else {
    const Vertex& a = paths[0].front();
    const Vertex& b = paths[1].front();
    int64_t interval = std::max(int64_t(b.y) - a.y, int64_t(b.x) - a.x);
    if (interval <= 0)
      throw RouteError("path list file " + quoted(file_name) +
                       ": the first two routes give no positive node interval");
    node_x = int(max_x / interval - 1);
    node_y = int(max_y / interval - 1);
    if (node_x < 1 || node_y < 1)
      throw RouteError("path list file " + quoted(file_name) + ": its end points and interval " +
                       std::to_string(interval) + " give no node array");
    if (int64_t(node_x) * node_y > int64_t(paths.size()))
      throw RouteError("path list file " + quoted(file_name) + " holds " +
                       std::to_string(paths.size()) + " routes, fewer than the " +
                       std::to_string(node_x) + "x" + std::to_string(node_y) +
                       " nodes its grid needs");
  }
  std::cout << length() << std::endl;
}
