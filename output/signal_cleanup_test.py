"""Signals that end a run while a layout and a large route file are
written, run against the built program: two or three cleanup signals sent
back to back at a random moment of the writing, many times over, and a
pseudo-terminal closed mid-write, with the program alone on it and under an
interactive shell (which passes the hang-up on, so that it arrives twice).
Every run must end by one of the signals sent and leave no temporary file;
the outputs in place must be either both previous files or (a signal after
the renames) both complete new ones.

Usage: signal_cleanup_test.py MAIN [ROUNDS [NODES]]
(NODES a side: 400 by default, a route file of about 300 MB; fewer for
slow builds.)"""
import os
import pty
import random
import resource
import select
import signal
import subprocess
import sys
import tempfile
import time

MAIN = os.path.abspath(sys.argv[1])
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 20
NODES = sys.argv[3] if len(sys.argv) > 3 else "400"
OUTPUTS = ("layout.oas", "routes.txt")
ARGS = [MAIN, "-x", NODES, "-o", OUTPUTS[0], "-p", OUTPUTS[1], "--no-window"]
CLEANUP = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT]
ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}

failures = []
complete = {}  # each output's size and ends, from a run not interrupted


def previous(name):
    return b"previous " + name.encode() + b"\n"


def as_from_a_shell():
    """In the child: no core for SIGQUIT, and the signals act as they would
    from a shell, even where the test itself runs under nohup."""
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    for s in CLEANUP:
        signal.signal(s, signal.SIG_DFL)
    signal.pthread_sigmask(signal.SIG_SETMASK, [])


def start(directory):
    return subprocess.Popen(ARGS, cwd=directory, env=ENV, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=as_from_a_shell)


def temporaries(directory):
    """Hidden names: the outputs' temporary files."""
    return [n for n in os.listdir(directory) if n.startswith(".")]


def wait_for_temporary(directory, alive, limit=60.0):
    """Waits until a temporary file appears; False when the run ended first
    or never made one."""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if temporaries(directory):
            return True
        if not alive():
            return False
        time.sleep(0.002)
    return False


def ends(path):
    size = os.path.getsize(path)
    with open(path, "rb") as f:
        head = f.read(4096)
        f.seek(max(0, size - 4096))
        return size, head, f.read()


def put_previous(directory):
    for name in OUTPUTS:
        with open(os.path.join(directory, name), "wb") as f:
            f.write(previous(name))


def in_place(directory):
    """For each output: 'previous', 'new' (complete) or 'other'."""
    found = []
    for name in OUTPUTS:
        path = os.path.join(directory, name)
        with open(path, "rb") as f:
            if f.read(64) == previous(name):
                found.append("previous")
                continue
        found.append("new" if ends(path) == complete[name] else "other")
    return found


def judge(what, directory, status, sent):
    """status: how the run ended, as subprocess tells it (-N: by signal N,
    else its exit status; None: not known). Returns whether the previous
    files stayed and whether nothing was left, after noting every problem."""
    problems = []
    left = temporaries(directory)
    if left:
        problems.append("left " + ", ".join(left))
    placed = in_place(directory)
    if "other" in placed or len(set(placed)) != 1:
        problems.append("in place: %s (%s), not both previous or both complete and new"
                        % (", ".join(placed), ", ".join(OUTPUTS)))
    # A run that ended before the signals came has placed its whole files.
    too_late = status == 0 and placed == ["new", "new"]
    if status is not None and -status not in sent and not too_late:
        problems.append("status %d (-N: signal N), not ended by one of the signals sent %s" % (status, sent))
    if problems:
        failures.append("%s: %s" % (what, "; ".join(problems)))
    for name in left:
        os.unlink(os.path.join(directory, name))
    put_previous(directory)
    return placed == ["previous", "previous"], not left


def write_time(directory):
    """Seconds from the first temporary file's appearance to the last one's
    rename in a run not interrupted; notes the complete outputs."""
    put_previous(directory)
    child = start(directory)
    wait_for_temporary(directory, lambda: child.poll() is None)
    begun = time.monotonic()
    while temporaries(directory):
        time.sleep(0.002)
    lived = time.monotonic() - begun
    if child.wait() != 0:
        failures.append("the run without a signal failed")
    for name in OUTPUTS:
        complete[name] = ends(os.path.join(directory, name))
    put_previous(directory)
    return lived


def back_to_back(directory, rounds, window):
    """Two or three signals back to back at a random moment of the writing.
    Returns (rounds that left nothing, rounds that kept the previous files)."""
    clean = kept = 0
    for number in range(rounds):
        sent = [random.choice(CLEANUP) for _ in range(random.choice((2, 3)))]
        child = start(directory)
        if not wait_for_temporary(directory, lambda: child.poll() is None):
            failures.append("round %d: no temporary file appeared" % number)
            child.wait()
            continue
        time.sleep(random.uniform(0.0, 0.9 * window))
        # As fast as they can be sent: the second comes while the first
        # one's handler runs.
        for s in sent:
            os.kill(child.pid, s)
        status = child.wait()
        stayed, nothing_left = judge("round %d, signals %s" % (number, [s.name for s in sent]),
                                     directory, status, [int(s) for s in sent])
        clean += nothing_left
        kept += stayed
    return clean, kept


def drain(master):
    """Reads what the terminal holds, so that no write to it blocks."""
    try:
        while select.select([master], [], [], 0)[0]:
            if not os.read(master, 65536):
                break
    except OSError:
        pass


def hang_up(directory, under_shell, window):
    """Runs the program on a pseudo-terminal of its own (as the session
    leader, or as a job of an interactive shell that leads the session) and
    closes the terminal at a random moment of the writing. True when nothing
    was left."""
    command = ["/bin/bash", "--norc", "--noprofile", "-i"] if under_shell else ARGS
    pid, master = pty.fork()
    if pid == 0:
        as_from_a_shell()
        os.chdir(directory)
        os.execve(command[0], command, ENV)
    if under_shell:
        os.write(master, (" ".join(ARGS) + "\n").encode())

    ended = []  # the wait status, once reaped

    def alive():
        drain(master)
        if not ended:
            reaped, status = os.waitpid(pid, os.WNOHANG)
            if reaped == pid:
                ended.append(status)
        return not ended

    seen = wait_for_temporary(directory, alive)
    moment = time.monotonic() + random.uniform(0.0, 0.9 * window)
    while time.monotonic() < moment and alive():
        time.sleep(0.002)
    os.close(master)
    status = ended[0] if ended else os.waitpid(pid, 0)[1]
    status = -os.WTERMSIG(status) if os.WIFSIGNALED(status) else os.WEXITSTATUS(status)
    what = "terminal closed" + (" under a shell" if under_shell else "")
    if not seen:
        failures.append(what + ": no temporary file appeared")
        return False
    if under_shell:
        # The program is the shell's job, not waited for here: it must end
        # (and clean up) on its own.
        deadline = time.monotonic() + 30
        while temporaries(directory) and time.monotonic() < deadline:
            time.sleep(0.01)
        status = None
    _, nothing_left = judge(what, directory, status, [int(signal.SIGHUP)])
    return nothing_left


def main():
    with tempfile.TemporaryDirectory() as directory:
        window = write_time(directory)
        clean, kept = back_to_back(directory, ROUNDS, window)
        print("%d of %d rounds of signals sent back to back left nothing, %d kept the previous files "
              "(temporary files live %.2f s)" % (clean, ROUNDS, kept, window))
        for under_shell in (False, True):
            closed = sum(hang_up(directory, under_shell, window) for _ in range(3))
            print("%d of 3 terminals closed%s mid-write left nothing"
                  % (closed, " under a shell" if under_shell else ""))
    for f in failures:
        print("FAILED:", f)
    if failures:
        sys.exit(1)
    print("no signal left a temporary file or a part-written output")


main()
