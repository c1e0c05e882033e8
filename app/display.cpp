#include "app/display.h"

#include <cstdlib>

static bool named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

bool display_available() { return named("DISPLAY") || named("WAYLAND_DISPLAY"); }
