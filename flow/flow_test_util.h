// Fixtures shared by the flow solver's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "flow/network_flow.h"

// A solver for an nx by ny array on the grid of interval k, bypassing the
// interval table so that the tests hold whatever the table contains.
inline std::unique_ptr<RouteNetworkFlowImpl> on_grid(int nx, int ny, int k, bool decircle) {
  auto route = std::make_unique<RouteNetworkFlowImpl>(decircle);
  route->set_node(nx, ny);
  route->grid_x = k * (nx + 1) + 1;
  route->grid_y = k * (ny + 1) + 1;
  return route;
}

// The points of a path as "(x,y)" joined by spaces, for readable failures.
inline std::string points_of(const Path& path) {
  std::string text;
  for (const Vertex& v : path) {
    if (!text.empty()) text += ' ';
    text += "(" + std::to_string(v.x) + "," + std::to_string(v.y) + ")";
  }
  return text;
}

// Runs f with standard output captured and returns what it printed.
template <class F>
std::string printed_by(F&& f) {
  testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}
