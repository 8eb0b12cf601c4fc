// The in-memory input stream.
#include "mesh/memory_input_stream.h"

#include <cstdio>
#include <cstring>

namespace mesh {

// Reads from bytes[0..length).
MemoryInputStream::MemoryInputStream(const uint8_t* bytes, size_t length, const char* name)
    : bytes_(bytes), length_(length), name_(name) {}

// Moves within the bytes; -1 (position unchanged) for a place outside them.
int32_t MemoryInputStream::seek(int32_t offset, int origin) {
  int64_t base = origin == SEEK_SET ? 0
                 : origin == SEEK_CUR ? static_cast<int64_t>(position_)
                 : origin == SEEK_END ? static_cast<int64_t>(length_)
                                      : -1;
  if (base < 0) return -1;
  int64_t target = base + offset;
  if (target < 0 || target > static_cast<int64_t>(length_)) return -1;
  position_ = static_cast<size_t>(target);
  return 0;
}

// Copies the next byteCount bytes, or what is left of them.
int32_t MemoryInputStream::read(void* buffer, int32_t byteCount) {
  if (byteCount < 0) return 0;
  size_t wanted = static_cast<size_t>(byteCount);
  size_t available = length_ - position_;
  size_t taken = wanted < available ? wanted : available;
  if (taken > 0) std::memcpy(buffer, bytes_ + position_, taken);
  position_ += taken;
  return taken == wanted ? 1 : 0;
}

}  // namespace mesh
