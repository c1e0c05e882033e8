/*
 * Tells a problem to solve from a solution to load, then holds the map that was read against the
 * command line's node counts and solver name.
 */
#include "app/map_problem.h"

#include <fstream>

#include "model/balls/ball_file.h"

std::shared_ptr<BallMap> read_problem_map(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in || ball_file_kind(in) == BallFileKind::kNone) return nullptr;
  // The kind was found by reading this stream; read_ball_file starts over from the path.
  in.close();
  return std::make_shared<BallMap>(read_ball_file(path));
}

std::string map_counts_problem(const BallMap& map, int nx, int ny, const std::string& path) {
  if (nx == map.node_x && ny == map.node_y) return std::string();
  return "the command line's " + std::to_string(nx) + "x" + std::to_string(ny) + " array does not match the " +
         std::to_string(map.node_x) + "x" + std::to_string(map.node_y) + " ball map of \"" + path + "\"";
}

std::string map_algo(const BallMap& map, const std::string& algo, bool named, std::string& problem) {
  problem.clear();
  // A full array suits any solver, so even an explicit choice passes through unchecked here.
  if (map.full_array()) return algo;
  if (!named) return "flow";
  if (algo == "rule")
    problem = "the rule-based solver routes full arrays only: route this ball map with -a flow or -a decircle";
  return algo;
}
