// The routes a solver changed between two calls of its step callback, so
// that a step display redraws and recounts those alone instead of comparing
// every route with the copy it kept.
//
// A solver that keeps count calls list_next() before each call of the step
// callback and then add()s the node id of every route it changed since its
// previous call (at its first call: since compute() began, when paths was
// empty); an id may come twice. A solver that does not keep count leaves
// the list alone, or calls unlisted() for a call it cannot list; the serial
// then tells a display that it must compare.
//
// A display that handled the call numbered `serial()` takes the list of the
// next call only when listed_after(serial) holds: it has then seen every
// change the list does not name.
#pragma once

#include <cstdint>
#include <vector>

class StepChanges {
 public:
  // Solver side: starts the list of the coming call.
  void list_next() {
    ids_.clear();
    listed_ = true;
    ++serial_;
  }
  void add(int id) { ids_.push_back(id); }
  // Solver side: the coming call's changes are not listed.
  void unlisted() {
    ids_.clear();
    listed_ = false;
    ++serial_;
  }

  // Display side.
  uint64_t serial() const { return serial_; }
  bool listed_after(uint64_t serial) const { return listed_ && serial_ == serial + 1; }
  const std::vector<int>& ids() const { return ids_; }

 private:
  std::vector<int> ids_;
  bool listed_ = false;
  uint64_t serial_ = 0;
};
