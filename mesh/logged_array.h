// LoggedArray<T>: a fixed-capacity array that owns one block of elements and
// writes a line to standard output at every allocation and release of that block,
// so that the life of each block can be followed in a run's console output.
//
//   build (capacity n)  -> "41: this=... ALLOCATE data = <bytes> @ <block>"
//   destroy             -> "63: this=... DEALLOCATE data <block>"
//   assign              -> "71: ... DEALLOCATE ..." then "80: ... ALLOCATE ..."
//
// Addresses are printed at full pointer width with at least 8 hex digits. No line is
// written while the trace is off (mesh/trace.h).
#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <new>

#include "mesh/trace.h"

namespace mesh {

template <typename T>
class LoggedArray {
 public:
  T* data = nullptr;      // block of `capacity` elements; null when none was obtained
  int32_t size = 0;       // elements in use; copied by assignment, otherwise 0
  int32_t capacity = 0;   // elements in the block

  // Obtains a block of n default-constructed elements; a negative n gives no block
  // and capacity 0.
  explicit LoggedArray(int32_t n) : capacity(n < 0 ? 0 : n) {
    data = obtain(n);
    logAllocate(41);
  }

  // Releases the block and its elements.
  ~LoggedArray() { release(63); }

  LoggedArray(const LoggedArray&) = delete;

  // Takes the other array's size and capacity with a fresh block and copies its
  // first `size` elements; the old block goes first. Assigning to itself does nothing.
  LoggedArray& operator=(const LoggedArray& other) {
    if (this == &other) return *this;
    release(71);
    size = other.size;
    capacity = other.capacity;
    data = obtain(capacity);
    if (data && other.data) {
      for (int32_t i = 0; i < size && i < capacity; ++i) data[i] = other.data[i];
    }
    logAllocate(80);
    return *this;
  }

  // Element i of the block.
  T& operator[](int32_t i) { return data[i]; }
  const T& operator[](int32_t i) const { return data[i]; }

 private:
  // A block of n elements, or null when it cannot be had.
  static T* obtain(int32_t n) {
    if (n < 0) return nullptr;
    return new (std::nothrow) T[static_cast<size_t>(n)];
  }

  // Prints the allocation line for this array's current block.
  void logAllocate(int site) const {
    if (!mesh_trace::on) return;
    long long bytes = static_cast<long long>(capacity) * static_cast<long long>(sizeof(T));
    mesh_trace::line(stdout, "%d: this=0x%08" PRIxPTR " ALLOCATE data = %d @ 0x%08" PRIxPTR "\n", site,
                     reinterpret_cast<uintptr_t>(this), static_cast<int>(bytes),
                     reinterpret_cast<uintptr_t>(data));
  }

  // Destroys the elements, frees the block and prints the release line.
  void release(int site) {
    T* held = data;
    delete[] data;
    data = nullptr;
    if (!mesh_trace::on) return;
    mesh_trace::line(stdout, "%d: this=0x%08" PRIxPTR " DEALLOCATE data 0x%08" PRIxPTR "\n", site,
                     reinterpret_cast<uintptr_t>(this), reinterpret_cast<uintptr_t>(held));
  }
};

}  // namespace mesh
