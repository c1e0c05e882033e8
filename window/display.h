// Whether windows can be shown on this machine.
#pragma once

// True when an X display can be reached and accepts this program within a
// few seconds. The window is this program's own XCB code: x_display()
// returns null when it cannot connect, but a display that accepts the
// connection and never answers (a hung server, a stale forwarded display)
// would block its connection setup for good. So the driver asks first,
// through a probe in a child process that is abandoned after the limit,
// and skips windows when the answer is no. A Wayland session serves
// windows through its X server.
bool display_available();
