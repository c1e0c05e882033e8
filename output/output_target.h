// Where an output file goes.
//
// An output named on the command line is either replaced as a whole (a
// regular file, or a name not yet taken) or written directly (anything else
// that exists: a terminal, /dev/null, a FIFO). Symbolic links are followed,
// so that the file a link points to is replaced and the link stays. Links
// inside /proc (/dev/stdout, /dev/fd/N, /proc/self/fd/N) name open files
// rather than paths: an output reached through one is written directly and
// never renamed over whatever the descriptor happens to be. When it names
// one of this program's own descriptors (standard output, say), the output
// goes through a duplicate of that descriptor: it follows the text already
// written there instead of truncating it, also when that is a regular file.
#pragma once

#include <sys/stat.h>

#include <string>

struct OutputTarget {
  std::string file;       // the file to replace (links followed), or the name given when direct
  std::string directory;  // the directory that holds `file` ("." for a bare name)
  bool direct = false;    // written in place, not replaced
  bool exists = false;    // `file` exists; `status` describes it
  struct stat status {};
  int descriptor = -1;    // direct through this open descriptor of the program, or -1
};

// Resolves `path`. False with errno set when the links cannot be followed
// (a loop, an unreadable directory).
bool resolve_output(const std::string& path, OutputTarget& target);

// Whether the output can be made: a direct target must be writable; a
// replaced one needs a writable directory, and an existing file that is
// itself writable (a read-only file is protected, as a plain open would
// protect it). False with errno set otherwise.
bool output_writable(const OutputTarget& target);
