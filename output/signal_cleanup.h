// Temporary files that a signal must not leave behind.
//
// install_signal_cleanup() makes SIGINT, SIGTERM, SIGHUP and SIGQUIT remove
// every registered temporary file and then end the process by that same
// signal (its default action), so the parent sees the signal and a shell
// reports 128 + its number: 130, 143, 129, 131 (SIGQUIT dumps core where the
// core size limit allows). Signals ignored when the program started (nohup,
// background jobs) stay ignored. It also ignores SIGXFSZ: a write beyond
// the file-size limit then fails with EFBIG, which the writer reports,
// instead of killing the process with a half-written file.
//
// Any thread may take a signal, and any number may come at once. The first
// handler to run does the cleanup; a handler that runs meanwhile on another
// thread waits there for the process to end, so that no second signal ends
// it by the default action before the files are gone. The default action is
// restored only once every file is removed.
//
// The registry is a fixed table of path buffers, each with a lock-free
// atomic flag. A temporary file is created and registered, renamed and
// forgotten, or removed and forgotten, as one change (the functions below,
// or a TemporaryFilesChange around several): the change blocks the signals
// on its thread, and the cleanup on any other thread waits until no change
// is under way, so that it sees each temporary file either registered or
// not there, never made and unregistered, and a slot never names a file
// already renamed into place. A change that begins once the cleanup has
// begun waits for the process to end. A change makes system calls only (no
// allocation, no lock): a handler that waits may have interrupted its
// thread inside the allocator.
//
// Handlers use lock-free atomics, unlink, sigaction, pthread_sigmask, raise,
// pause and _exit only: all async-signal-safe.
#pragma once

void install_signal_cleanup();

// Creates a temporary file from `name_template` (ending in "XXXXXX", filled
// in place, as mkostemp does, with O_CLOEXEC) and registers it. Returns the
// open descriptor and sets `slot`; -1 with errno set when it cannot be made
// (ENAMETOOLONG when the path does not fit a slot or the table is full;
// nothing is left then).
int create_temporary_file(char* name_template, int& slot);
// Renames the file of `slot` to `target` and forgets it. -1 with errno set
// when the rename fails; the file then stays registered.
int place_temporary_file(int slot, const char* target);
// Removes the file of `slot` and forgets it; nothing for slot -1.
void remove_temporary_file(int slot);

// Several changes as one: an interrupt finds either none or all of them
// made. Nests.
class TemporaryFilesChange {
 public:
  TemporaryFilesChange();
  ~TemporaryFilesChange();
  TemporaryFilesChange(const TemporaryFilesChange&) = delete;
  TemporaryFilesChange& operator=(const TemporaryFilesChange&) = delete;
};
