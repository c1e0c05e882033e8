// An output file replaced whole or not at all.
//
//   OutputFile out;
//   if (!out.open(path) || !out.write(data, size) || ... || !out.commit())
//     report(out.error());
//
// commit() is complete() and then place(); a run with several outputs
// completes each and then places them together (place_together), so that
// none replaces its previous file before all are written.
//
// open() resolves the target (output_target.h). A file to be replaced is
// written to a temporary file created exclusively (mkstemp) in the target's
// own directory, named "." + the target's name + a random suffix; commit()
// gives it the replaced file's permission bits (a new file gets 0666 less
// the umask, as a plain open would), closes it and renames it over the
// target (place()) only when every write and the close succeeded. Until then the
// previous file stays as it was, and any failure, abort() or destruction
// without commit() removes the temporary file. A signal that ends the run
// removes it too (signal_cleanup.h). A target that is not a regular file
// (a terminal, /dev/null, a FIFO) is opened and written directly; one that
// names a descriptor of this program (/dev/stdout) is written through a
// duplicate of it, after the text printed so far.
//
// Producers may write in chunks of any size, and written() counts the bytes
// so far. Past kDirectFrom bytes, a temporary file is written around the
// system's page cache (O_DIRECT) from a staging buffer of whole blocks, the
// last partial block in the ordinary way at complete(): gigabytes copied
// into the page cache cost more processor time than producing them, and
// direct writes leave the processor to the producer. Where the file system
// refuses direct writes, the file is written the ordinary way; the bytes
// are the same either way. The file's data is not forced to the
// disk (no fsync): the promise is that no run, failed or interrupted, leaves
// a part-written file in place of a complete one.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "output/output_target.h"

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { abort(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Starts the output to `path`. False (error() set) when it cannot be made.
  bool open(const std::string& path);
  // Appends bytes. False (error() set, temporary file removed) on failure.
  bool write(const char* data, size_t size);
  // Completes the output: closes it and renames it into place.
  bool commit() { return complete() && place(); }
  // Finishes writing: gives the temporary file its permission bits and
  // closes it (a direct target is closed and done). The previous file
  // stays until place().
  bool complete();
  // Renames a completed temporary file over the target; nothing for a
  // direct target. False (error() set, temporary file removed) on failure.
  bool place();
  // Drops the output; the previous file stays. Safe to call at any time.
  void abort();

  // Why the first failure happened, as the system describes the error.
  const std::string& error() const { return error_; }
  uint64_t written() const { return written_; }

  // The bytes after which a temporary file is written directly.
  static constexpr uint64_t kDirectFrom = uint64_t(64) << 20;

 private:
  // Turns direct writes on at a block boundary; false (and never again)
  // when the file system refuses them.
  bool start_direct();
  // Writes the staged whole blocks directly. False on failure (errno set).
  bool write_staged_blocks();
  // Writes what is staged and goes back to ordinary writes.
  bool end_direct();

  bool fail(int error_number);
  // place() without its failure's report: 0, or the error number. Makes
  // no allocation (place_together calls it inside one change).
  int rename_into_place();
  friend bool place_together(OutputFile* const* files, size_t count);
  // The replaced file's permission bits (and owner) for the temporary one.
  bool take_over_attributes();


  OutputTarget target_;
  std::string temporary_;  // empty when writing directly
  int fd_ = -1;
  int slot_ = -1;          // the temporary file's place in the signal cleanup table
  uint64_t written_ = 0;
  struct FreeStage {
    void operator()(char* p) const;
  };
  std::unique_ptr<char, FreeStage> stage_;  // block-aligned, while direct
  size_t staged_ = 0;
  bool direct_tried_ = false;
  bool completed_ = false;  // complete() succeeded, place() not yet called
  std::string error_;
};

// Places every completed output (place()) as one change of the temporary
// files (signal_cleanup.h), so that an interrupt finds either none or all
// of them renamed. A failed rename does not stop the others. False when any failed.
bool place_together(OutputFile* const* files, size_t count);
