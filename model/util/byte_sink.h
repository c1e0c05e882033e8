// Where the writers of large outputs put their bytes.
#pragma once

#include <cstddef>
#include <functional>

// Receives formatted bytes in order; returns false to stop the writer.
using ByteSink = std::function<bool(const char* data, size_t size)>;
