// One token of the path list file: a list of vertex groups "(x,y)" joined
// by single separator characters, read without merging collinear points.
#pragma once

#include <string>
#include <vector>

#include "model/geometry/path.h"

// Appends the token's points to `points` as the reader places them: x one
// character past a group's start, y after the next comma, the group ending
// at the next ')'; other characters there are skipped unexamined and a
// number without digits reads as 0. Returns false (points possibly partly
// appended) when a group lacks its comma or ')' or a number leaves 32 bits.
bool read_vertex_groups(const std::string& token, std::vector<Vertex>& points);

// Empty when every group of the token is exactly "(" integer "," integer
// ")" (optional sign, at least one digit) and the groups are joined by one
// character each, a trailing one allowed; otherwise a short description of
// the first place where the token reads only loosely.
std::string vertex_groups_problem(const std::string& token);
