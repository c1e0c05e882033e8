// Temporary files that a signal must not leave behind.
//
// install_signal_cleanup() makes SIGINT, SIGTERM and SIGHUP remove every
// registered temporary file and then end the process by that same signal
// (its default action), so the parent sees the signal and a shell reports
// 128 + its number: 130, 143, 129. Signals ignored when the program started
// (nohup, background jobs) stay ignored. It also ignores SIGXFSZ: a write
// beyond the file-size limit then fails with EFBIG, which the writer reports,
// instead of killing the process with a half-written file.
//
// The registry is a fixed table of path buffers, each with a lock-free
// atomic flag; the handler reads nothing else and calls only unlink and
// raise, both async-signal-safe. Callers create, rename or remove a
// temporary file and update its slot inside one SignalBlock, so that no
// signal falls between the two: a temporary file is never left unregistered,
// and a slot never names a file already renamed into place.
#pragma once

#include <signal.h>

void install_signal_cleanup();

// Registers a temporary file's path; returns its slot, or -1 when the table
// is full or the path does not fit a slot.
int register_temporary_file(const char* path);
// Forgets the slot (the file has been renamed or removed).
void release_temporary_file(int slot);

// Blocks the three cleanup signals in this thread while it lives.
class SignalBlock {
 public:
  SignalBlock();
  ~SignalBlock();
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t previous_;
};
