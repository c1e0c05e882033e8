#include "app/display.h"

#include <cstdlib>

#include <xcb/xcb.h>

bool display_available() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || name[0] == '\0') return false;
  // A full connection, authorisation included, is what the window library
  // will attempt; probing the same way predicts its outcome.
  xcb_connection_t* connection = xcb_connect(name, nullptr);
  bool ok = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return ok;
}
