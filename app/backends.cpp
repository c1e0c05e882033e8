#include "app/backends.h"

#include "app/rule_interval.h"
#include "flow/network_flow.h"

namespace {

// A flow solver whose interval search ends at the rule solver's interval.
std::shared_ptr<Route> flow_solver(bool decircle) {
  auto flow = std::make_shared<RouteNetworkFlowImpl>(decircle);
  flow->set_interval_bound(rule_solve_interval);
  return flow;
}

}  // namespace

std::shared_ptr<Route> make_backend(const std::string& name, std::string& banner) {
  // Each solver is wired here once it exists; a name without a solver is
  // refused like any unknown name.
  if (name == "flow") {
    banner = "Using network flow backend to compute.";
    return flow_solver(false);
  }
  if (name == "rule") {
    banner = "Using rule-based backend to compute.";
    return get_rule_based_algo();
  }
  if (name == "decircle") {
    banner = "Using decircle backend to compute.";
    return flow_solver(true);
  }
  return nullptr;
}
