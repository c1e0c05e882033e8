#include "input/input_adapter.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <numeric>
#include <iostream>

#include "input/check_status.h"
#include "input/map_solution.h"
#include "model/geometry/loaded_length.h"
#include "model/text/route_file_parts.h"
#include "model/check/solution_check.h"
#include "model/util/available_memory.h"
#include "model/threads/usable_threads.h"

// Every problem is named on standard error as soon as it is found, in file
// order within each pass of the check; print() then counts them.
RouteInputAdapterImpl::RouteInputAdapterImpl(const char* name)
    : file_name(name), problems([this](const std::string& line) { name_problem(line); }) {}

void RouteInputAdapterImpl::name_problem(const std::string& line) {
  if (status_) status_->hide();
  const std::string text = line + '\n';
  std::cerr.write(text.data(), std::streamsize(text.size()));
}

std::shared_ptr<Route> get_input_adapter(const char* file_name) {
  return std::make_shared<RouteInputAdapterImpl>(file_name);
}

namespace {

std::string array_text(int64_t nx, int64_t ny) { return std::to_string(nx) + "x" + std::to_string(ny); }

// The first `left` bytes of another stream: a route file's routes before
// its map lines, for the line by line reader.
class PrefixBuffer : public std::streambuf {
 public:
  PrefixBuffer(std::istream& in, int64_t left) : in_(in), left_(left) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (left_ <= 0) return traits_type::eof();
    in_.read(buffer_, std::streamsize(std::min<int64_t>(left_, int64_t(sizeof buffer_))));
    const std::streamsize got = in_.gcount();
    if (got <= 0) return traits_type::eof();
    left_ -= got;
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::istream& in_;
  int64_t left_;
  char buffer_[1 << 16];
};

// The number of line ends in the file's first `bytes` bytes.
int64_t line_ends(std::istream& in, int64_t bytes) {
  in.clear();
  in.seekg(0);
  std::vector<char> block(size_t(1) << 20);
  int64_t count = 0;
  while (bytes > 0 && in) {
    in.read(block.data(), std::streamsize(std::min<int64_t>(bytes, int64_t(block.size()))));
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    count += std::count(block.data(), block.data() + got, '\n');
    bytes -= got;
  }
  return count;
}

}  // namespace

void RouteInputAdapterImpl::expect_nodes(int nx, int ny) {
  expected_x_ = nx;
  expected_y_ = ny;
}

std::string RouteInputAdapterImpl::file_text() const {
  return (loaded_.route_file ? "route file \"" : "path list file \"") + file_name + "\"";
}

void RouteInputAdapterImpl::refuse(const std::string& what) const { throw RouteError(file_text() + what); }

void RouteInputAdapterImpl::compute(StepCallback) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw RouteError("cannot open path list file \"" + file_name + "\"");
  if (load_layered(in)) return;
  CheckStatus status;
  struct Shown {
    CheckStatus*& at;
    ~Shown() { at = nullptr; }
  } shown{status_};
  status_ = &status;
  const int64_t map_at = map_lines_offset(file_name);
  if (map_at >= 0) {
    compute_map(in, map_at, status);
    return;
  }
  read_routes(in, status);
  size_array();
  status.hide();
  std::cout << loaded_length(paths, usable_threads()) << std::endl;
  check(status);
}

void RouteInputAdapterImpl::read_routes(std::istream& in, CheckStatus& status, int64_t bytes) {
  try {
    // The program's own route files are read on every core; any other
    // file line by line, which names its problems.
    in.seekg(0, std::ios::end);
    const int64_t size = bytes >= 0 ? bytes : int64_t(in.tellg());
    in.seekg(0);
    auto read = [&status, size](int64_t done) { status.update("reading", done, size); };
    PrefixBuffer prefix(in, size);
    std::istream routes_text(&prefix);
    if (looks_like_route_file(in)) {
      if (!read_written_route_file(file_name, usable_threads(), loaded_,
                                   [&status](int64_t done, int64_t size) { status.update("reading", done, size); },
                                   kPartBytes, bytes))
        read_route_file(bytes >= 0 ? routes_text : in, loaded_, read);
    } else {
      read_path_list(bytes >= 0 ? routes_text : in, loaded_, read);
    }
  } catch (const RouteTextError& e) {
    // Every unreadable record on a line of its own; several are counted.
    std::string lines;
    for (const std::string& problem : e.problems())
      lines += (lines.empty() ? "" : "\n") + file_text() + " " + problem;
    const size_t count = e.problems().size();
    if (count > 1) lines += "\n" + std::to_string(count) + " problems";
    throw RouteError(lines);
  }
  if (in.bad()) throw RouteError("cannot read " + file_text());
  if (bytes >= 0) return;  // a map's routes: matched to its balls by their starts
  paths = std::move(loaded_.paths);
  drop_blank_lines();
  if (paths.empty()) refuse(" holds no route");
}

void RouteInputAdapterImpl::drop_blank_lines() {
  const std::vector<bool>& blank = loaded_.blank;
  if (std::find(blank.begin(), blank.end(), true) == blank.end()) return;
  std::vector<Path> all = std::move(paths);
  paths.clear();
  for (size_t k = 0; k < all.size(); ++k)
    if (!blank[k]) paths.push_back(all[k]);
  // The writer leaves a line blank for a pin without a route; a user, for
  // no reason. Without them, do the routes start at the pins of an array?
  bool form_array = false;
  if (paths.size() > 1 && !paths[0].empty() && !paths[1].empty()) {
    const Vertex& a = paths[0].front();
    const Vertex& b = paths[1].front();
    const int64_t interval = std::max(int64_t(b.y) - a.y, int64_t(b.x) - a.x);
    int64_t nx = expected_x_, ny = expected_y_;
    if (nx == 0) counts_of_starts(interval, nx, ny);
    form_array = interval > 0 && nx > 0 && starts_fit(nx, ny, interval);
  }
  if (!form_array) {
    paths = std::move(all);
    return;
  }
  std::vector<RoutePlace> places;
  for (size_t k = 0; k < all.size(); ++k)
    if (!blank[k]) places.push_back(loaded_.places[k]);
  loaded_.places = std::move(places);
}

bool RouteInputAdapterImpl::starts_fit(int64_t nx, int64_t ny, int64_t k) const {
  if (nx * ny != int64_t(paths.size())) return false;
  for (size_t id = 0; id < paths.size(); ++id) {
    if (paths[id].empty()) return false;
    const Vertex& first = paths[id].front();
    if (first.x != k * (int64_t(id) / ny + 1) || first.y != k * (int64_t(id) % ny + 1)) return false;
  }
  return true;
}

void RouteInputAdapterImpl::counts_of_starts(int64_t interval, int64_t& nx, int64_t& ny) const {
  // Routes of one node column come first: their starts share x.
  size_t column = 0;
  while (column < paths.size() && !paths[column].empty() && paths[column].front().x == paths[0].front().x)
    ++column;
  nx = ny = 0;
  if (column == 0 || paths.size() % column != 0 || paths.size() / column > size_t(INT_MAX) ||
      column > size_t(INT_MAX))
    return;
  if (!starts_fit(int64_t(paths.size() / column), int64_t(column), interval)) return;
  nx = int64_t(paths.size() / column);
  ny = int64_t(column);
}

void RouteInputAdapterImpl::refuse_missing_route() const {
  int64_t k = 0, sx = 0, sy = 0;
  for (const Path& p : paths) {
    if (p.empty()) return;
    k = std::gcd(k, std::gcd(int64_t(p.front().x), int64_t(p.front().y)));
    sx = std::max<int64_t>(sx, p.front().x);
    sy = std::max<int64_t>(sy, p.front().y);
  }
  if (paths.size() < 2 || k <= 0) return;
  const int64_t nx = expected_x_ > 0 ? expected_x_ : sx / k, ny = expected_y_ > 0 ? expected_y_ : sy / k;
  if (nx * ny != int64_t(paths.size()) + 1) return;
  // The routes start at the pins in id order, one pin skipped.
  size_t r = 0, gap = SIZE_MAX;
  for (int64_t id = 0; id < nx * ny; ++id) {
    const Vertex pin(int32_t(k * (id / ny + 1)), int32_t(k * (id % ny + 1)));
    if (r < paths.size() && paths[r].front().x == pin.x && paths[r].front().y == pin.y) {
      ++r;
      continue;
    }
    if (gap != SIZE_MAX) return;
    gap = size_t(id);
  }
  if (gap == SIZE_MAX || r != paths.size()) return;
  const std::string where = gap < paths.size() ? "before " + place_text(loaded_.places[gap])
                                               : "after " + place_text(loaded_.places.back());
  refuse(" lacks the route of the pin at (" + std::to_string(k * (int64_t(gap) / ny + 1)) + "," +
         std::to_string(k * (int64_t(gap) % ny + 1)) + "), route " + std::to_string(gap + 1) + " of the " +
         array_text(nx, ny) + " array, which would stand " + where);
}

void RouteInputAdapterImpl::size_array() {
  refuse_missing_route();
  // The largest end point in each direction lies on the last column and row
  // of the grid in a full solution.
  int max_x = 0, max_y = 0;
  for (const Path& path : paths) {
    if (path.empty()) continue;  // a route file's route without points
    max_x = std::max(max_x, path.back().x);
    max_y = std::max(max_y, path.back().y);
  }
  if (max_x == INT_MAX || max_y == INT_MAX) refuse(": coordinates too large for a grid");

  int64_t interval = 1, nx = 1, ny = 1;
  const std::string first_two =
      paths.size() > 1 ? place_text(loaded_.places[0]) + " and " + place_text(loaded_.places[1]) +
                             ": the first two routes"
                       : std::string();
  if (paths.size() > 1) {
    if (paths[0].empty() || paths[1].empty()) {
      // A pin without a route (an empty line of the writer's): every pin
      // sits at a multiple of the interval, and some at the interval.
      interval = 0;
      for (const Path& p : paths)
        if (!p.empty()) interval = std::gcd(interval, std::gcd(int64_t(p.front().x), int64_t(p.front().y)));
      if (interval <= 0) refuse(" " + first_two + " give no node interval");
    } else {
      const Vertex& a = paths[0].front();
      const Vertex& b = paths[1].front();
      interval = std::max(int64_t(b.y) - a.y, int64_t(b.x) - a.x);
    }
    if (interval <= 0) refuse(" " + first_two + " give no positive node interval");
    nx = max_x / interval - 1;
    ny = max_y / interval - 1;
  }
  // Without the command line's counts, the array the routes' starts form
  // is the one meant, when they form one.
  int64_t ex = expected_x_, ey = expected_y_;
  if (ex == 0 && paths.size() > 1) counts_of_starts(interval, ex, ey);
  const bool expected = ex > 0 && ey > 0;
  const bool differs = expected && (nx != ex || ny != ey);
  if (differs && starts_fit(ex, ey, interval)) {
    // The end points only guessed short (a solution of 1 x N, or one whose
    // routes all leave through other sides): the pins decide.
    const int64_t gx = interval * (ex + 1) + 1;
    const int64_t gy = interval * (ey + 1) + 1;
    if (gx > INT_MAX || gy > INT_MAX) refuse(": coordinates too large for a grid");
    node_x = int(ex);
    node_y = int(ey);
    grid_x = int(gx);
    grid_y = int(gy);
    interval_ = interval;
    return;
  }
  // A derived count of 0 is drawn as it is (no pins, only the border dots).
  const bool empty_array = nx >= 0 && ny >= 0 && (nx == 0 || ny == 0);
  const std::string no_array =
      "its end points and interval " + std::to_string(interval) + " give no node array";
  const std::string named = array_text(expected_x_, expected_y_) + " array the command line names";
  if (differs && (nx < 0 || ny < 0))
    refuse(": its routes do not start at the pins of the " + named + ", and " + no_array);
  if (differs && !empty_array)
    refuse(" holds the routes of a " + array_text(nx, ny) + " array at interval " +
           std::to_string(interval) + ", not of the " + named);
  if (nx < 0 || ny < 0) refuse(": " + no_array);
  if (nx * ny > int64_t(paths.size()))
    refuse(" holds " + std::to_string(paths.size()) + " routes, fewer than the " + array_text(nx, ny) +
           " nodes its grid needs");
  node_x = int(nx);
  node_y = int(ny);
  interval_ = interval;
  if (paths.size() == 1) {
    grid_x = grid_y = 3;  // one node on a 3 x 3 grid, whatever its coordinates
  } else {
    grid_x = max_x + 1;
    grid_y = max_y + 1;
  }
}

namespace {

// The array as the check measures it.
class CheckedArray : public Route {
 public:
  void compute(StepCallback) override {}
};

}  // namespace

void RouteInputAdapterImpl::check(CheckStatus& status) {
  // The routes must keep to the array's own grid, interval x (pins + 1) + 1
  // points a side, not to the one their end points span (which the picture
  // takes): a route ending past the border is named, and the routes that
  // end on it are not blamed.
  CheckedArray array;
  array.node_x = node_x;
  array.node_y = node_y;
  array.grid_x = int(interval_ * (int64_t(node_x) + 1) + 1);
  array.grid_y = int(interval_ * (int64_t(node_y) + 1) + 1);
  array.ball_map = ball_map;
  const CheckedRoutes routes{paths.size(),
                             [this](size_t k, std::vector<Vertex>& buffer) { return loaded_.points(paths, k, buffer); },
                             [this](size_t k) { return place_text(loaded_.places[k]); },
                             [this](size_t k) { return loaded_.route_file ? &paths[k] : nullptr; },
                             [&status](const char* stage, int64_t done, int64_t total) {
                               status.update("checking", done, total, stage);
                             }};
  unchecked = check_solution(array, routes, available_memory_bytes(), problems, usable_threads());
  status.hide();
  if (!unchecked.empty())
    std::cerr << unchecked << "; shared grid points and crossing steps were not checked" << std::endl;
  problems.print(std::cerr);
}

void RouteInputAdapterImpl::compute_map(std::istream& in, int64_t map_at, CheckStatus& status) {
  read_routes(in, status, map_at);
  const std::vector<Path> file_routes = std::move(loaded_.paths);
  const std::vector<RoutePlace> file_places = std::move(loaded_.places);
  const MapLines lines =
      read_map_lines(file_name, map_at, line_ends(in, map_at) + 1, file_text(), available_memory_bytes());
  const BallMap& map = lines.map;
  if (expected_x_ > 0 && (expected_x_ != map.node_x || expected_y_ != map.node_y))
    refuse(" holds the routes of a " + array_text(map.node_x, map.node_y) + " ball map, not of the " +
           array_text(expected_x_, expected_y_) + " array the command line names");
  const int64_t k = map_routes_interval(map, file_routes);
  const int64_t gx = k * (int64_t(map.node_x) + 1) + 1, gy = k * (int64_t(map.node_y) + 1) + 1;
  if (gx > INT_MAX || gy > INT_MAX) refuse(": coordinates too large for a grid");
  node_x = map.node_x;
  node_y = map.node_y;
  grid_x = int(gx);
  grid_y = int(gy);
  status.hide();
  std::cout << loaded_length(file_routes, usable_threads()) << std::endl;

  auto file_place = [&file_places](size_t r) { return place_text(file_places[r]); };
  const std::vector<int64_t> owner = assign_map_routes(lines, k, file_routes, file_place, problems);
  // From here on the routes stand by node id, as a solve leaves them.
  paths.assign(owner.size(), Path());
  for (size_t id = 0; id < owner.size(); ++id)
    if (owner[id] >= 0) paths[id] = file_routes[size_t(owner[id])];
  auto node_place = [&](size_t id) { return owner[id] >= 0 ? file_place(size_t(owner[id])) : std::string("the map"); };
  check_ball_points(map, k, paths, node_place, problems);
  auto ball_name = [&map](size_t id) {
    return "route of " + map.name(int(id / size_t(map.node_y)), int(id % size_t(map.node_y)));
  };
  CheckedRoutes routes{paths.size(),
                       [this](size_t id, std::vector<Vertex>& buffer) { return RoutePoints(paths[id], buffer); },
                       node_place, [this](size_t id) { return &paths[id]; },
                       [&status](const char* stage, int64_t done, int64_t total) {
                         status.update("checking", done, total, stage);
                       }};
  routes.may_be_empty = [&owner](size_t id) { return owner[id] < 0; };
  routes.name = ball_name;
  unchecked = check_solution(*this, routes, available_memory_bytes(), problems, usable_threads());
  status.hide();
  ball_map = std::make_shared<BallMap>(map);
  if (!unchecked.empty())
    std::cerr << unchecked << "; shared grid points and crossing steps were not checked" << std::endl;
  problems.print(std::cerr);
}
