// The wait of a window that shows a picture until the user is done with it.
#pragma once

// Returns when a key is pressed or when the window titled `title` is no
// longer shown, whichever comes first. A window closed through its close
// button (the window manager's close request) cannot receive key presses
// any more, so waiting for a key alone would never end.
void wait_for_key_or_close(const char* title);
