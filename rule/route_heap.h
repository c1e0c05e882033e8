// Huge pages for the heap that holds the route vectors.
//
// A large solve stores its routes in hundreds of thousands of small vectors
// that together reach gigabytes. Faulting that memory in 4 KiB pages costs
// more than routing it on a virtual machine; in 2 MiB pages it is cheap. The
// routes come from the ordinary allocator (Path owns a std::vector), so
// instead of allocating them elsewhere this asks the allocator to grow its
// heap in large steps and marks every new stretch of heap for huge pages.
#pragma once

#include <cstddef>

class RouteHeap {
 public:
  // Starts watching the heap; makes later growth come in large steps.
  // Several watchers may share it.
  void begin();
  bool active() const { return active_; }
  // Marks heap that appeared since the last call for huge pages. Cheap when
  // the heap has not grown.
  void note_growth();
  // Keeps every thread's allocations in the one heap (begin does this):
  // the threads of a solve's quadrants side by side would otherwise put
  // their routes in heaps of their own, outside this one and in small pages.
  // One malloc per route makes sharing the heap cheap. Not for small
  // quadrants (the check_d of most batch rows): there, threads writing side
  // by side in one heap slow each other down more than the pages cost.
  static void share_between_threads();

 private:
  char* seen_end_ = nullptr;
  bool active_ = false;
};
