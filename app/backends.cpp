#include "app/backends.h"

std::shared_ptr<Route> make_backend(const std::string& name, std::string& banner) {
  // Each solver is wired here once it exists; a name without a solver is
  // refused like any unknown name.
  if (name == "flow") {
    banner = "Using network flow backend to compute.";
    return get_network_flow_algo();
  }
  if (name == "rule") {
    banner = "Using rule-based backend to compute.";
    return get_rule_based_algo();
  }
  if (name == "decircle") {
    banner = "Using decircle backend to compute.";
    return get_decircle_algo();
  }
  return nullptr;
}
