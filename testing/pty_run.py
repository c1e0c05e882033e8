"""Runs the program with its standard streams on a pseudo-terminal or in
files, for the tests of the status line that standard error keeps on a
terminal only.
Imported by the status line tests (app/, input/)."""
import os
import subprocess
import tempfile

# Without a display: no window is looked for.
ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}


def read_terminal(master):
    """Everything the terminal gets until the child has ended; closes it."""
    seen = b""
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:  # the terminal is closed once the child has ended
            break
        if not chunk:
            break
        seen += chunk
    os.close(master)
    return seen


def run(command, stdout_on_terminal, stderr_on_terminal):
    """Runs command with each of standard output and standard error on one
    pseudo-terminal or in a file of its own; returns (exit status, standard
    output, what the terminal got, standard error). A stream on the
    terminal leaves its file empty."""
    master, slave = os.openpty()
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        child = subprocess.Popen(command, stdout=slave if stdout_on_terminal else out,
                                 stderr=slave if stderr_on_terminal else err,
                                 stdin=subprocess.DEVNULL, env=ENV)
        os.close(slave)
        seen = read_terminal(master)
        status = child.wait()
        out.seek(0)
        err.seek(0)
        return status, out.read(), seen, err.read()
