#include "window/display.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <xcb/xcb.h>

namespace {

// A display that accepts the connection but never answers (a hung server,
// a stale forwarded display) would block the connection setup for good.
const std::chrono::milliseconds kProbeLimit(3000);

// A full connection, authorisation included, is what the window
// (x_display.h) will attempt; probing the same way predicts its outcome.
bool connects(const char* name) {
  xcb_connection_t* connection = xcb_connect(name, nullptr);
  bool ok = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return ok;
}

}  // namespace

bool display_available() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || name[0] == '\0') return false;
  // The probe runs in a child process, which can be abandoned when the
  // limit passes; a blocked connection in this process could not be.
  pid_t child = fork();
  if (child < 0) return connects(name);
  if (child == 0) _exit(connects(name) ? 0 : 1);
  const auto deadline = std::chrono::steady_clock::now() + kProbeLimit;
  int status = 0;
  for (;;) {
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0) return false;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return false;
}
