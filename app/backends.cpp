#include "app/backends.h"

std::shared_ptr<Route> make_backend(const std::string& name, std::string& banner) {
  // Each solver is wired here once it exists; a name without a solver is
  // refused like any unknown name.
  (void)name;
  (void)banner;
  return nullptr;
}
