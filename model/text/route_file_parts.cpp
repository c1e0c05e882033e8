#include "model/text/route_file_parts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "model/text/route_file_writer.h"
#include "model/threads/thread_team.h"

namespace {

const char kHeader[] = "width 0.15\n";
const int64_t kHeaderBytes = int64_t(sizeof kHeader) - 1;

// A file read with pread, which threads may share.
class File {
 public:
  explicit File(const std::string& name) : fd_(open(name.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~File() {
    if (fd_ >= 0) close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool ok() const { return fd_ >= 0; }
  int64_t size() const {
    struct stat st;
    return fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) ? int64_t(st.st_size) : -1;
  }
  // Reads exactly n bytes at `at`; false on a short read or an error.
  bool read(int64_t at, int64_t n, char* into) const {
    while (n > 0) {
      const ssize_t got = pread(fd_, into, size_t(std::min<int64_t>(n, int64_t(1) << 30)), off_t(at));
      if (got <= 0) return false;
      at += got;
      n -= got;
      into += got;
    }
    return true;
  }

 private:
  int fd_;
};

// The first line start at or after `from` that begins an input record, or
// the end of the file: where a part begins.
int64_t part_start(const File& file, int64_t from, int64_t size) {
  if (from <= kHeaderBytes) return kHeaderBytes;
  const char kKey[] = "\ninput ";
  const int64_t key = int64_t(sizeof kKey) - 1;
  std::vector<char> block(size_t(1) << 16);
  for (int64_t at = from - 1; at < size; at += int64_t(block.size()) - key) {
    const int64_t n = std::min<int64_t>(int64_t(block.size()), size - at);
    if (n < key || !file.read(at, n, block.data())) return size;
    for (const char* p = block.data(); (p = static_cast<const char*>(memchr(p, '\n', size_t(block.data() + n - p))));
         ++p) {
      if (p + key > block.data() + n) break;
      if (memcmp(p, kKey, size_t(key)) == 0) return at + (p - block.data()) + 1;
    }
    if (at + n >= size) break;
  }
  return size;
}

// One part's routes, its line numbers counted from 0 at its start.
struct Part {
  std::vector<Path> paths;
  std::vector<int64_t> lines;
  std::vector<bool> blank;
  int64_t line_count = 0;
  bool ok = true;
};

// Reads a whole number written as the writer writes it, followed by `end`.
bool read_int(const char*& p, const char* limit, char end, int32_t& value) {
  const bool negative = p < limit && *p == '-';
  if (negative) ++p;
  int64_t v = 0;
  const char* start = p;
  while (p < limit && *p >= '0' && *p <= '9' && p - start < 11) v = v * 10 + (*p++ - '0');
  if (p == start || p == limit || *p != end) return false;
  ++p;
  v = negative ? -v : v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = int32_t(v);
  return true;
}

bool starts_with(const char* p, const char* limit, const char* word) {
  const size_t n = strlen(word);
  return size_t(limit - p) >= n && memcmp(p, word, n) == 0;
}

const char* line_end(const char* p, const char* limit) {
  const char* nl = static_cast<const char*>(memchr(p, '\n', size_t(limit - p)));
  return nl ? nl : limit;
}

// Skips one word and its blank.
bool skip_word(const char*& p, const char* limit) {
  while (p < limit && *p != ' ' && *p != '\n') ++p;
  if (p == limit || *p != ' ') return false;
  ++p;
  return true;
}

// The points of the route whose input record starts at p: its input
// record's point, its line record's corners and its output record's
// point. Only read: the comparison with the writer's records judges them.
bool read_points(const char* p, const char* limit, std::vector<Vertex>& points) {
  points.clear();
  Vertex v;
  if (!starts_with(p, limit, "input ")) return false;
  p += 6;
  if (!read_int(p, limit, ' ', v.x) || !read_int(p, limit, ' ', v.y)) return false;
  points.push_back(v);
  p = line_end(p, limit);
  if (p == limit) return false;
  ++p;
  if (starts_with(p, limit, "line ")) {
    const char* end = line_end(p, limit);
    p += 5;
    if (!skip_word(p, end) || !skip_word(p, end)) return false;
    // Corners up to the closing midpoint, the line's last two words.
    const char* mid = end;
    for (int blanks = 0; mid > p && blanks < 2;)
      if (*--mid == ' ') ++blanks;
    while (p < mid) {
      if (!read_int(p, mid + 1, ' ', v.x) || !read_int(p, mid + 1, ' ', v.y)) return false;
      points.push_back(v);
    }
    if (end == limit) return false;
    p = end + 1;
  }
  if (!starts_with(p, limit, "output ")) return false;
  p += 7;
  if (!read_int(p, limit, ' ', v.x) || !read_int(p, limit, ' ', v.y)) return false;
  points.push_back(v);
  return true;
}

// Reads the part in [data, data + n), the file's end when `last`.
void read_part(const char* data, int64_t n, bool last, Part& part) {
  const char* p = data;
  const char* limit = data + n;
  std::vector<Vertex> points;
  const char* expected = nullptr;  // where the writer's bytes are compared
  bool same = true;
  RouteFileWriter writer(
      [&](const char* bytes, size_t size) {
        same = same && size <= size_t(limit - expected) && memcmp(expected, bytes, size) == 0;
        expected += same ? size : 0;
        return true;
      },
      size_t(1) << 16);
  int64_t line = 0;
  while (p < limit) {
    if (*p == '\n') {  // a pin without a route
      part.paths.emplace_back();
      part.lines.push_back(line++);
      part.blank.push_back(true);
      ++p;
      continue;
    }
    if (!read_points(p, limit, points) || points.size() < 2) {
      part.ok = false;
      return;
    }
    part.paths.emplace_back();
    Path& path = part.paths.back();
    path.assign(points.begin(), points.end());
    expected = p;
    same = true;
    writer.records(path);
    writer.flush();
    // The records end with the line, then the file's end or the next line.
    if (!same || !(expected == limit ? last : *expected == '\n')) {
      part.ok = false;
      return;
    }
    part.lines.push_back(line);
    part.blank.push_back(false);
    line += points.size() > 2 ? 3 : 2;
    p = expected == limit ? limit : expected + 1;
  }
  part.line_count = line;
}

}  // namespace

bool read_written_route_file(const std::string& file_name, int threads, LoadedRoutes& routes,
                             const std::function<void(int64_t, int64_t)>& progress, int64_t part_bytes,
                             int64_t file_bytes) {
  const File file(file_name);
  if (!file.ok()) return false;
  const int64_t size = file_bytes >= 0 ? std::min(file_bytes, file.size()) : file.size();
  char header[kHeaderBytes];
  if (size < kHeaderBytes || !file.read(0, kHeaderBytes, header) || memcmp(header, kHeader, size_t(kHeaderBytes)) != 0)
    return false;
  part_bytes = std::max<int64_t>(part_bytes, 1);
  const size_t parts = size_t((size - kHeaderBytes + part_bytes - 1) / part_bytes);
  std::vector<Part> read(parts);
  std::atomic<size_t> next{0};
  std::atomic<int64_t> done{kHeaderBytes};
  std::atomic<bool> failed{false};
  ThreadTeam team;
  team.run(std::max(1, threads), [&](int t) {
    std::vector<char> bytes;
    for (size_t i; !failed && (i = next.fetch_add(1)) < parts;) {
      const int64_t begin = part_start(file, kHeaderBytes + int64_t(i) * part_bytes, size);
      const int64_t end = part_start(file, kHeaderBytes + int64_t(i + 1) * part_bytes, size);
      if (end > begin) {
        bytes.resize(size_t(end - begin));
        if (!file.read(begin, end - begin, bytes.data())) {
          failed = true;
          break;
        }
        read_part(bytes.data(), end - begin, end == size, read[i]);
        if (!read[i].ok) failed = true;
      }
      if (end == begin) continue;
      done += end - begin;
      if (t == 0 && progress) progress(done.load(), size);
    }
  });
  if (failed) return false;
  if (progress) progress(size, size);
  // Lines count from the header's, which is line 1.
  int64_t base = 2;
  routes.route_file = true;
  size_t count = 0;
  for (const Part& part : read) count += part.paths.size();
  routes.paths.reserve(count);
  routes.places.reserve(count);
  for (Part& part : read) {
    for (size_t k = 0; k < part.paths.size(); ++k) {
      routes.paths.push_back(std::move(part.paths[k]));
      routes.places.push_back(RoutePlace{base + part.lines[k], 1, 1});
      routes.blank.push_back(part.blank[k]);
    }
    base += part.line_count;
    part = Part();
  }
  return true;
}
