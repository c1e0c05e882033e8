/*
 * Finds where an output path really leads and whether it can be replaced by a rename or must be
 * written directly. resolve_output() follows symbolic links one at a time, so that the rename hits
 * the final file and not a link, and stops at links inside /proc, which stand for open
 * descriptors. output_writable() then takes the resolved target and asks for permission without
 * opening or creating anything. Both leave the reason for a false result in errno.
 */
#include "output/output_target.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

const int kMaxLinks = 40;  // as the kernel's own limit for one lookup

std::string directory_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// True when the directory holding `path` lies in /proc (after links).
// `descriptor` is set to N when `path` is /proc/<this process>/fd/N.
bool in_proc(const std::string& path, int& descriptor) {
  descriptor = -1;
  char resolved[PATH_MAX];
  if (!realpath(directory_of(path).c_str(), resolved)) return false;
  std::string dir(resolved);
  if (dir != "/proc" && dir.compare(0, 6, "/proc/") != 0) return false;
  const std::string own = "/proc/" + std::to_string(getpid()) + "/fd";
  const std::string name = path.substr(path.find_last_of('/') + 1);
  // At most nine digits, so atoi cannot overflow.
  if (dir == own && !name.empty() && name.size() < 10 && name.find_first_not_of("0123456789") == std::string::npos)
    descriptor = std::atoi(name.c_str());
  return true;
}

bool read_link(const std::string& path, std::string& target) {
  char buffer[PATH_MAX];
  ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
  if (n < 0) return false;
  // readlink cuts a long target without an error, so a full buffer may hold only part of it.
  if (size_t(n) >= sizeof buffer) {
    errno = ENAMETOOLONG;
    return false;
  }
  target.assign(buffer, size_t(n));
  // A relative target counts from the link's own directory: sub/t in /d/link gives /d/sub/t.
  if (target.empty() || target[0] != '/') target = directory_of(path) + "/" + target;
  return true;
}

}  // namespace

bool resolve_output(const std::string& path, OutputTarget& target) {
  target = OutputTarget();
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  std::string file = path;
  for (int hops = 0;; ++hops) {
    struct stat link;
    if (lstat(file.c_str(), &link) != 0) {
      if (errno != ENOENT) return false;
      break;  // a name not taken yet (possibly the end of a dangling link)
    }
    if (!S_ISLNK(link.st_mode)) break;
    // Asked before the link is read, as the text of a descriptor's link need not be a path: a pipe
    // reads as pipe:[N].
    if (in_proc(file, target.descriptor)) {
      target.file = path;
      target.directory = directory_of(path);
      target.direct = true;
      target.exists = stat(path.c_str(), &target.status) == 0;
      return true;
    }
    if (hops == kMaxLinks) {
      errno = ELOOP;
      return false;
    }
    std::string next;
    if (!read_link(file, next)) return false;
    file = next;
  }
  target.file = file;
  target.directory = directory_of(file);
  target.exists = stat(file.c_str(), &target.status) == 0;
  target.direct = target.exists && !S_ISREG(target.status.st_mode);
  return true;
}

bool output_writable(const OutputTarget& target) {
  if (target.direct) {
    if (S_ISDIR(target.status.st_mode)) {
      errno = EISDIR;
      return false;
    }
    return access(target.file.c_str(), W_OK) == 0;
  }
  struct stat dir;
  if (stat(target.directory.c_str(), &dir) != 0) return false;
  if (!S_ISDIR(dir.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  // Replacing a file creates and renames an entry, which takes write and search permission on the
  // directory.
  if (access(target.directory.c_str(), W_OK | X_OK) != 0) return false;
  return !target.exists || access(target.file.c_str(), W_OK) == 0;
}
