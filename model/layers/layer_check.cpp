#include "model/layers/layer_check.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <tuple>
#include <unordered_map>

namespace {

struct Grid {
  int64_t gx, gy;
  bool inside(const Vertex& v) const { return v.x >= 0 && v.y >= 0 && v.x < gx && v.y < gy; }
  bool on_border(const Vertex& v) const { return v.x == 0 || v.y == 0 || v.x == gx - 1 || v.y == gy - 1; }
  size_t id(const Vertex& v) const { return size_t(v.x) * size_t(gy) + size_t(v.y); }
};

class Checker {
 public:
  Checker(const BallMap& map, int k, const LayeredRoutes& s, ProblemReport& report)
      : map_(map), k_(k), s_(s), report_(report) {
    grid_ = Grid{int64_t(k) * (map.node_x + 1) + 1, int64_t(k) * (map.node_y + 1) + 1};
  }

  void run() {
    balls_of_routes();
    whole();
    int last = 0;
    for (const auto& e : s_.routes) last = std::max(last, e.layer);
    owner_.assign(size_t(grid_.gx * grid_.gy), -1);
    for (int l = 1; l <= last; ++l) layer(l);
  }

 private:
  std::string who(size_t r) const {
    const auto& e = s_.routes[r];
    const int b = ball_[r];
    std::string name = b >= 0 ? map_.name(b / map_.node_y, b % map_.node_y) : "the route";
    return e.place.empty() ? name : e.place + ": " + name;
  }
  std::string ball_name(int id) const { return map_.name(id / map_.node_y, id % map_.node_y); }
  static std::string point(const Vertex& v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }
  std::string on_layer(int l) const { return " on layer " + std::to_string(l); }

  // Which ball each route starts at; faults of starts and layers.
  void balls_of_routes() {
    ball_.assign(s_.routes.size(), -1);
    via_.assign(map_.kinds.size(), -1);  // the lowest layer of the ball's via; 0 = every layer
    for (size_t id = 0; id < map_.kinds.size(); ++id)
      if (map_.kinds[id] == BallKind::kSignal) via_[id] = 0;
    // `layers N` allows N layers, `layers auto` any number, a map without
    // the line one.
    const int allowed = map_.layers == BallMap::kAutoLayers ? INT_MAX : std::max(map_.layers, 1);
    for (size_t r = 0; r < s_.routes.size(); ++r) {
      const auto& e = s_.routes[r];
      if (e.path.size() < 2) continue;
      const int b = ball_at(map_, k_, e.path.front());
      const std::string at = e.place.empty() ? "" : e.place + ": ";
      if (b < 0 || map_.kinds[size_t(b)] == BallKind::kNone) {
        report_.add(at + "a route starts at " + point(e.path.front()) + ", where there is no ball");
        continue;
      }
      if (map_.kinds[size_t(b)] == BallKind::kNoRoute) {
        report_.add(at + "a route starts at " + ball_name(b) + ", a ball that needs none");
        continue;
      }
      ball_[r] = b;
      if (e.layer < 1) report_.add(who(r) + " has a route on no layer");
      if (e.layer > allowed)
        report_.add(who(r) + " has a route on layer " + std::to_string(e.layer) + ", but the map allows " +
                    std::to_string(allowed) + (allowed == 1 ? " layer" : " layers"));
      via_[size_t(b)] = via_[size_t(b)] == 0 ? e.layer : std::max(via_[size_t(b)], e.layer);
    }
  }

  // Every signal ball on exactly one layer or listed as not escaped.
  void whole() {
    std::vector<std::vector<int>> layers(map_.kinds.size());
    for (size_t r = 0; r < s_.routes.size(); ++r)
      if (ball_[r] >= 0) layers[size_t(ball_[r])].push_back(s_.routes[r].layer);
    std::vector<int> listed(map_.kinds.size(), 0);
    for (int id : s_.unescaped) {
      if (id < 0 || size_t(id) >= listed.size()) continue;
      ++listed[size_t(id)];
      if (map_.kinds[size_t(id)] != BallKind::kSignal)
        report_.add(ball_name(id) + " is listed as not escaped, but it is no signal ball");
    }
    for (size_t id = 0; id < map_.kinds.size(); ++id) {
      if (map_.kinds[id] != BallKind::kSignal) continue;
      const std::string name = ball_name(int(id));
      const auto& on = layers[id];
      if (on.size() > 1) {
        std::string text = name + " has " + std::to_string(on.size()) + " routes, on layers";
        for (size_t m = 0; m < on.size(); ++m) text += (m ? ", " : " ") + std::to_string(on[m]);
        report_.add(text);
      }
      if (!on.empty() && listed[id]) report_.add(name + " has a route and is listed as not escaped");
      if (on.empty() && !listed[id]) report_.add("ball " + name + " has neither a route nor an unescaped line");
    }
  }

  // What stands at ball b's point on layer l for the routes of other
  // balls: its own route's start where it escapes on l, its via on the
  // layers above (and on every layer when it escapes on none), nothing
  // below.
  enum class Point { kFree, kBall, kVia };
  Point signal_point(int b, int l) const {
    if (here_[size_t(b)]) return Point::kBall;
    const int v = via_[size_t(b)];
    return v == 0 || v > l ? Point::kVia : Point::kFree;
  }

  void layer(int l) {
    std::vector<size_t> touched;
    // Diagonal unit steps by their unit square: which of its diagonals, and
    // the route.
    std::map<std::pair<int32_t, int32_t>, std::pair<int, size_t>> diagonals;
    here_.assign(map_.kinds.size(), 0);
    for (size_t r = 0; r < s_.routes.size(); ++r)
      if (s_.routes[r].layer == l && ball_[r] >= 0) here_[size_t(ball_[r])] = 1;
    for (size_t r = 0; r < s_.routes.size(); ++r) {
      if (s_.routes[r].layer != l || ball_[r] < 0) continue;
      walk(r, l, touched, diagonals);
    }
    for (size_t p : touched) owner_[p] = -1;
    report_shared(l);
  }

  // Walks route r point by point. A bent step or one off the grid ends the
  // walk (the points after it are not the route's); at any other fault the
  // walk goes on, so that every route it meets there is named.
  void walk(size_t r, int l, std::vector<size_t>& touched,
            std::map<std::pair<int32_t, int32_t>, std::pair<int, size_t>>& diagonals) {
    const Path& path = s_.routes[r].path;
    auto it = path.begin();
    Vertex at = *it;
    Walk w;
    claim(r, l, at, touched, w);
    for (++it; it != path.end(); ++it) {
      const Vertex to = *it;
      const int64_t dx = int64_t(to.x) - at.x, dy = int64_t(to.y) - at.y;
      if ((dx != 0 && dy != 0 && std::llabs(dx) != std::llabs(dy)) || (dx == 0 && dy == 0)) {
        report_.add(who(r) + " bends between " + point(at) + " and " + point(to) + on_layer(l));
        return;
      }
      if (!grid_.inside(to)) {
        report_.add(who(r) + " leaves the grid at " + point(to) + on_layer(l));
        return;
      }
      const int sx = dx > 0 ? 1 : dx < 0 ? -1 : 0, sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
      while (at.x != to.x || at.y != to.y) {
        const Vertex next(at.x + sx, at.y + sy);
        if (sx && sy) diagonal(r, l, at, next, diagonals);
        at = next;
        claim(r, l, at, touched, w);
      }
    }
    if (!grid_.on_border(at)) report_.add(who(r) + " ends inside the grid at " + point(at) + on_layer(l));
  }

  // What one walk has named already: a route passing its own point twice
  // is named once.
  struct Walk {
    bool twice = false;
  };

  // Takes point v for route r, naming a pad, a via or another ball's point
  // there, and noting the routes that had it before.
  void claim(size_t r, int l, const Vertex& v, std::vector<size_t>& touched, Walk& w) {
    const size_t p = grid_.id(v);
    const int b = ball_at(map_, k_, v);
    if (b >= 0 && b != ball_[r]) {
      const BallKind kind = map_.kinds[size_t(b)];
      if (kind == BallKind::kNoRoute) report_.add(who(r) + " passes the pad of " + ball_name(b) + on_layer(l));
      if (kind == BallKind::kSignal) {
        const Point there = signal_point(b, l);
        if (there == Point::kBall)
          report_.add(who(r) + " passes the point of ball " + ball_name(b) + on_layer(l));
        else if (there == Point::kVia)
          report_.add(who(r) + " passes the via of " + ball_name(b) + on_layer(l));
      }
    }
    if (owner_[p] < 0) {
      owner_[p] = int32_t(r);
      touched.push_back(p);
      return;
    }
    // A point met again: the routes on it so far, the first owner first.
    std::vector<size_t>& on = crowded_[p];
    if (on.empty()) on.push_back(size_t(owner_[p]));
    if (std::find(on.begin(), on.end(), r) != on.end()) {
      if (!w.twice) report_.add(who(r) + " passes " + point(v) + " twice" + on_layer(l));
      w.twice = true;
      return;
    }
    for (size_t o : on) {
      auto found = pair_index_.emplace(std::make_pair(r, o), shared_.size());
      if (found.second)
        shared_.push_back({r, o, v, 1});
      else
        ++shared_[found.first->second].points;
    }
    on.push_back(r);
  }

  // One line per pair of routes of layer l that share points, at the first
  // point of the later route's walk, in the order they were met.
  void report_shared(int l) {
    for (const Shared& s : shared_) {
      const std::string pair = who(s.route) + " and " + who(s.earlier);
      if (s.points == 1)
        report_.add(pair + " share the point " + point(s.first) + on_layer(l));
      else
        report_.add(pair + " share " + std::to_string(s.points) + " points" + on_layer(l) + ", the first " +
                    point(s.first));
    }
    shared_.clear();
    pair_index_.clear();
    crowded_.clear();
  }

  // Two diagonal steps of one layer cross in a unit square.
  void diagonal(size_t r, int l, const Vertex& a, const Vertex& b,
                std::map<std::pair<int32_t, int32_t>, std::pair<int, size_t>>& diagonals) {
    const std::pair<int32_t, int32_t> square(std::min(a.x, b.x), std::min(a.y, b.y));
    // 0: the diagonal that rises with x, 1: the one that falls.
    const int kind = (b.x - a.x) * (b.y - a.y) > 0 ? 0 : 1;
    auto found = diagonals.find(square);
    if (found == diagonals.end())
      diagonals[square] = {kind, r};
    else if (found->second.first != kind)
      report_.add(who(r) + " and " + who(found->second.second) + " cross in the square at " +
                  point(Vertex(square.first, square.second)) + on_layer(l));
  }

  const BallMap& map_;
  const int k_;
  const LayeredRoutes& s_;
  ProblemReport& report_;
  Grid grid_;
  std::vector<int> ball_;     // by route
  std::vector<int> via_;      // by node id
  std::vector<int32_t> owner_;  // by grid point: the route that has it on the current layer
  std::vector<char> here_;      // by node id: the ball has a route on the current layer
  // The current layer's points on more than one route, and the pairs of
  // routes that share points there.
  struct Shared {
    size_t route, earlier;
    Vertex first;
    int64_t points;
  };
  std::unordered_map<size_t, std::vector<size_t>> crowded_;
  std::map<std::pair<size_t, size_t>, size_t> pair_index_;
  std::vector<Shared> shared_;
};

}  // namespace

int ball_at(const BallMap& map, int interval, const Vertex& v) {
  const int64_t k = interval;
  if (k < 1 || v.x <= 0 || v.y <= 0 || v.x % k || v.y % k) return -1;
  const int64_t i = v.x / k - 1, j = v.y / k - 1;
  if (i >= map.node_x || j >= map.node_y) return -1;
  return int(i * map.node_y + j);
}

bool check_layered_routes(const BallMap& map, int interval, const LayeredRoutes& solution, ProblemReport& report) {
  const double points = (double(interval) * (map.node_x + 1) + 1) * (double(interval) * (map.node_y + 1) + 1);
  if (interval < 1 || points > double(kMaxCheckedPoints)) return false;
  Checker(map, interval, solution, report).run();
  return true;
}
