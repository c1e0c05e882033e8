// Whether windows can be shown on this machine.
#pragma once

// True when an X display can be reached and accepts this program within a
// few seconds. The window library of this build aborts the process when it
// cannot connect, so the driver asks first and skips windows when the
// answer is no. A Wayland session serves windows through its X server.
bool display_available();
