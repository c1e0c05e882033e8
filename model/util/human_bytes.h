// Byte counts as people read them, for messages and status lines.
#pragma once

#include <string>

// "12.3 GiB", "512 bytes": binary units, one decimal above bytes.
std::string human_bytes(double bytes);
