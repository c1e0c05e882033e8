// Reads a route file exactly as the program writes it, in parts side by
// side on several threads: the program's own large route files (gigabytes)
// load at the speed of the cores rather than of one.
//
// The file is cut into parts of about kPartBytes at the starts of input
// records; each part is read by one thread into routes of its own, with
// line numbers counted from the part's start, and the parts are joined in
// order once every one is read. Every route's records are compared byte
// for byte with what the writer makes of its points, so a file read this
// way gives exactly the routes, places and blank lines that the line by
// line reader (read_route_file) gives.
//
// Anything else (blank lines within a route, runs of blanks, tabs or
// carriage returns, exact midpoints, a damaged record) makes it give up
// and leave `routes` as they were: the caller then reads the file line by
// line, which accepts what a user may write and names any problem.
// Cost: O(file bytes) time over the threads; memory: the routes read, plus
// per thread a part's bytes (kPartBytes and a route).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/text/route_text.h"

constexpr int64_t kPartBytes = int64_t(16) << 20;

// Reads the route file `file_name` into `routes` (empty before) on up to
// `threads` threads. `progress(bytes_done, bytes)` is called now and then
// on the calling thread (optional). False when the file is not exactly as
// the writer writes it, or cannot be read; `routes` is then unchanged.
// Tests cut parts of `part_bytes` to have many in a small file. With
// `file_bytes` >= 0 only the file's first file_bytes bytes are read (the
// routes before a ball map's lines).
bool read_written_route_file(const std::string& file_name, int threads, LoadedRoutes& routes,
                             const std::function<void(int64_t, int64_t)>& progress = nullptr,
                             int64_t part_bytes = kPartBytes, int64_t file_bytes = -1);
