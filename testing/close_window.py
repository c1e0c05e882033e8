"""Asks a window to close the way a window manager does: a WM_PROTOCOLS
client message carrying WM_DELETE_WINDOW, sent only when the window lists
that protocol. Usage: close_window.py WINDOW_ID"""
import sys

from Xlib import X, display
from Xlib.protocol import event


def main():
    d = display.Display()
    window = d.create_resource_object("window", int(sys.argv[1]))
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    listed = window.get_wm_protocols() or []
    if delete not in listed:
        print("window %s does not take WM_DELETE_WINDOW" % sys.argv[1])
        return 1
    message = event.ClientMessage(window=window, client_type=protocols,
                                  data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    d.flush()
    return 0


sys.exit(main())
