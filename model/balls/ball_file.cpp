#include "model/balls/ball_file.h"

#include "model/geometry/route.h"

BallFileKind ball_file_kind(std::istream&) { return BallFileKind::kNone; }
bool is_ball_map_text(const std::string&) { return false; }
bool is_pin_table(const std::string&) { return false; }
int64_t ball_map_bytes(int64_t positions, bool) { return positions; }
BallMap read_ball_map(std::istream&, const std::string& file_label, int64_t, int64_t) {
  throw RouteError(file_label + ": ball maps cannot be read yet");
}
BallMap read_pin_table(std::istream&, const std::string& file_label, int64_t) {
  throw RouteError(file_label + ": pin tables cannot be read yet");
}
BallMap read_ball_file(const std::string& path) { throw RouteError("\"" + path + "\": ball maps cannot be read yet"); }
bool needs_no_route(const std::string&) { return false; }
