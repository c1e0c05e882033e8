// The two text forms of routes: the route file of drawing records that the
// save-path option writes, and the path list that the input option reads.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <string>

#include "model/geometry/path.h"
#include "model/text/path_list.h"
#include "model/geometry/route.h"
#include "model/text/route_file_writer.h"

namespace {

// One path's records fit in a small buffer; a long line record is handed
// over in pieces.
const size_t kSmallBuffer = 4096;

// The stream as a sink; its state is not tested, as the format demands.
ByteSink stream_sink(std::ostream& out) {
  return [&out](const char* data, size_t size) {
    out.write(data, std::streamsize(size));
    return true;
  };
}

}  // namespace

std::ostream& Path::print(std::ostream& out) const {
  RouteFileWriter writer(stream_sink(out), kSmallBuffer);
  writer.records(*this);
  writer.flush();
  return out;
}

bool Path::read(std::istream& in) {
  clear();
  std::string token;
  if (!(in >> token)) return false;
  std::vector<Vertex> groups;
  if (!read_vertex_groups(token, groups)) return false;
  for (const Vertex& v : groups) append(v);
  return true;
}

std::ostream& Route::print(std::ostream& out) const {
  write_route_file(*this, stream_sink(out));
  return out;
}
