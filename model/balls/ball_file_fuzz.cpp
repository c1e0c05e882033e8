// Fuzz target for the ball map and pin table readers: any bytes must end
// in a map or in a RouteError, never in a crash, an over-read or a hang;
// whatever is read must hold together (one kind per position, a signal
// ball, names that letter back to their rows) and its copy in the map
// format must read back as the same map.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "model/balls/ball_file.h"
#include "model/balls/ball_map_reader.h"
#include "model/balls/ball_names.h"
#include "model/geometry/route.h"

namespace {

// Small enough that no input makes the fuzzer run out of memory.
constexpr int64_t kBudget = int64_t(32) << 20;

void require(bool holds) {
  if (!holds) std::abort();
}

void check_map(const BallMap& map, bool from_table) {
  require(map.node_x > 0 && map.node_y > 0);
  require(map.kinds.size() == size_t(map.node_x) * size_t(map.node_y));
  require(map.signal_balls() > 0);
  require(!from_table || map.signal_names.size() == map.kinds.size());
  for (int j = 0; j < map.node_y; j += 1 + map.node_y / 16)
    require(row_of_letters(row_letters(j, map.plain_letters), map.plain_letters) == j);
  std::string copy;
  for (const std::string& line : map.text_lines()) copy += line + "\n";
  std::istringstream in(copy);
  const BallMap again = read_ball_map(in, "copy", 1, kBudget);
  require(again.kinds == map.kinds && again.header_lines == map.header_lines);
  require(again.pitch_nm == map.pitch_nm && again.pad_nm == map.pad_nm && again.track_nm == map.track_nm &&
          again.space_nm == map.space_nm && again.interval == map.interval && again.tracks == map.tracks &&
          again.layers == map.layers && again.rule_tracks == map.rule_tracks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  ball_file_kind(in);
  require(in.tellg() == 0);
  // Each reader takes any bytes, whatever their kind.
  try {
    check_map(read_ball_map(in, "fuzz", 1, kBudget), false);
  } catch (const RouteError&) {
  }
  std::istringstream table(text);
  try {
    check_map(read_pin_table(table, "fuzz", kBudget), true);
  } catch (const RouteError&) {
  }
  return 0;
}
