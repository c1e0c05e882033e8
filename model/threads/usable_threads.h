// How many threads a piece of work may use side by side.
#pragma once

// The threads one solve or check may use: the hardware's, limited to the
// processors this process may run on (so `taskset -c 0` gives one).
int usable_threads();
