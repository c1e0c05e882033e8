#include "rule/route_heap.h"

#include <cstdint>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define ROUTE_HEAP_ADVISE 1
#endif

namespace {
constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
}  // namespace

void RouteHeap::begin() {
#ifdef ROUTE_HEAP_ADVISE
  // Each growth of the heap then leaves tens of untouched huge pages to mark.
  mallopt(M_TOP_PAD, 64 << 20);
  share_between_threads();
  seen_end_ = static_cast<char*>(sbrk(0));
  active_ = true;
#endif
}

void RouteHeap::note_growth() {
#ifdef ROUTE_HEAP_ADVISE
  if (!active_) return;
  char* end = static_cast<char*>(sbrk(0));
  if (end <= seen_end_) {
    seen_end_ = end;  // trimmed: watch from the new end
    return;
  }
  uintptr_t from = (uintptr_t(seen_end_) + kHugePage - 1) & ~(kHugePage - 1);
  uintptr_t to = uintptr_t(end) & ~(kHugePage - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  seen_end_ = end;
#endif
}

void RouteHeap::share_between_threads() {
#ifdef ROUTE_HEAP_ADVISE
  mallopt(M_ARENA_MAX, 1);
#endif
}
