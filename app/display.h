// Whether windows can be shown on this machine.
#pragma once

// True when a window system is reachable: an X display or a Wayland display
// is named in the environment. Without one the image library would abort
// inside its window code, so the driver skips windows instead.
bool display_available();
