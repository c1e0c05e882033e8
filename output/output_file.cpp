#include "output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

#include "output/signal_cleanup.h"

namespace {

// Names longer than this are cut in the temporary file's name, which must
// stay within the file system's limit of 255 bytes.
const size_t kMaxNameInTemporary = 200;

// Direct writes go in whole blocks from block-aligned memory, at
// block-aligned offsets; 4096 bytes satisfies every common file system.
const size_t kBlock = 4096;
const size_t kStageBytes = size_t(8) << 20;

// Writes all of it, through interruptions. False with errno set on failure.
bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

bool set_direct(int fd, bool on) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, on ? (flags | O_DIRECT) : (flags & ~O_DIRECT)) == 0;
}

mode_t process_umask() {
  // umask() can only be read by setting it; read once, before any thread
  // could create files in between.
  static const mode_t mask = [] {
    mode_t m = umask(022);
    umask(m);
    return m;
  }();
  return mask;
}

std::string temporary_template(const OutputTarget& t) {
  size_t slash = t.file.find_last_of('/');
  std::string name = slash == std::string::npos ? t.file : t.file.substr(slash + 1);
  if (name.size() > kMaxNameInTemporary) name.resize(kMaxNameInTemporary);
  return t.directory + "/." + name + ".XXXXXX";
}

}  // namespace

bool OutputFile::fail(int error_number) {
  if (error_.empty()) error_ = std::strerror(error_number);
  abort();
  return false;
}

bool OutputFile::open(const std::string& path) {
  abort();
  error_.clear();
  written_ = 0;
  direct_tried_ = false;
  process_umask();
  if (!resolve_output(path, target_)) return fail(errno);
  if (target_.direct) {
    // The target may be the very stream the program prints to: text
    // printed so far goes first, as it came first.
    std::fflush(stdout);
    if (target_.descriptor >= 0) {
      int flags = fcntl(target_.descriptor, F_GETFL);
      if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return fail(EBADF);
      fd_ = fcntl(target_.descriptor, F_DUPFD_CLOEXEC, 0);
    } else {
      fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    return fd_ >= 0 || fail(errno);
  }
  // A read-only file is not replaced, as a plain open would not write it.
  if (target_.exists && access(target_.file.c_str(), W_OK) != 0) return fail(errno);
  std::string name = temporary_template(target_);
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  fd_ = create_temporary_file(buffer.data(), slot_);
  if (fd_ < 0) return fail(errno);
  temporary_ = buffer.data();
  return true;
}

void OutputFile::FreeStage::operator()(char* p) const { std::free(p); }

bool OutputFile::write(const char* data, size_t size) {
  if (fd_ < 0) return fail(EBADF);
  if (!stage_ && !direct_tried_ && !temporary_.empty() && written_ + size >= kDirectFrom) {
    // Up to the next block boundary the ordinary way, then directly.
    const size_t to_boundary = std::min(size, size_t((kBlock - written_ % kBlock) % kBlock));
    if (!write_all(fd_, data, to_boundary)) return fail(errno);
    data += to_boundary;
    size -= to_boundary;
    written_ += to_boundary;
    if (written_ % kBlock == 0) start_direct();
  }
  if (!stage_) {
    if (!write_all(fd_, data, size)) return fail(errno);
    written_ += size;
    return true;
  }
  while (size > 0) {
    const size_t n = std::min(size, kStageBytes - staged_);
    std::memcpy(stage_.get() + staged_, data, n);
    staged_ += n;
    data += n;
    size -= n;
    written_ += n;
    if (staged_ == kStageBytes && !write_staged_blocks()) return fail(errno);
  }
  return true;
}

bool OutputFile::start_direct() {
  direct_tried_ = true;
  void* memory = nullptr;
  if (posix_memalign(&memory, kBlock, kStageBytes) != 0) return false;
  stage_.reset(static_cast<char*>(memory));
  staged_ = 0;
  if (!set_direct(fd_, true)) {
    stage_.reset();
    return false;
  }
  return true;
}

bool OutputFile::write_staged_blocks() {
  const size_t whole = staged_ - staged_ % kBlock;
  for (size_t at = 0; at < whole;) {
    const ssize_t n = ::write(fd_, stage_.get() + at, whole - at);
    if (n >= 0) {
      at += size_t(n);
    } else if (errno == EINVAL && set_direct(fd_, false)) {
      // A file system may take the flag and refuse the writes (or a short
      // write left the offset off a block): the rest the ordinary way.
    } else if (errno != EINTR) {
      return false;
    }
  }
  std::memmove(stage_.get(), stage_.get() + whole, staged_ - whole);
  staged_ -= whole;
  return true;
}

bool OutputFile::end_direct() {
  if (!stage_) return true;
  const bool done = write_staged_blocks() && set_direct(fd_, false) && write_all(fd_, stage_.get(), staged_);
  stage_.reset();
  staged_ = 0;
  return done;
}

bool OutputFile::complete() {
  if (fd_ < 0) return fail(EBADF);
  if (!end_direct()) return fail(errno);
  if (!temporary_.empty() && !take_over_attributes()) return false;
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return fail(errno);
  completed_ = true;
  return true;
}

bool OutputFile::take_over_attributes() {
  const mode_t mode = target_.exists ? (target_.status.st_mode & 0777) : (0666 & ~process_umask());
  if (fchmod(fd_, mode) != 0) return fail(errno);
  if (target_.exists) {
    // Keeps the owner where the system allows it (a superuser's run); a
    // plain user's files are theirs already, and a refusal changes nothing.
    [[maybe_unused]] int kept = fchown(fd_, target_.status.st_uid, target_.status.st_gid);
  }
  return true;
}

int OutputFile::rename_into_place() {
  if (!completed_) return EBADF;
  completed_ = false;
  if (temporary_.empty()) return 0;  // written directly, done
  if (place_temporary_file(slot_, target_.file.c_str()) != 0) return errno;
  slot_ = -1;
  temporary_.clear();  // keeps its memory: no allocation during a change
  return 0;
}

bool OutputFile::place() {
  const int error = rename_into_place();
  return error == 0 || fail(error);
}

bool place_together(OutputFile* const* files, size_t count) {
  // The failures are reported after the change, which must not allocate.
  std::vector<int> errors(count, 0);
  {
    TemporaryFilesChange change;
    for (size_t i = 0; i < count; ++i) errors[i] = files[i]->rename_into_place();
  }
  bool all = true;
  for (size_t i = 0; i < count; ++i)
    if (errors[i] != 0) all = files[i]->fail(errors[i]) && all;
  return all;
}

void OutputFile::abort() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  stage_.reset();
  staged_ = 0;
  if (!temporary_.empty()) remove_temporary_file(slot_);
  slot_ = -1;
  temporary_.clear();
  completed_ = false;
}
