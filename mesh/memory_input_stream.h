// An input stream over bytes in memory: for tests and the fuzz target, which feed
// the mesh reader without files. The bytes are not copied and must outlive it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mesh/input_stream.h"

namespace mesh {

class MemoryInputStream : public InputStream {
 public:
  MemoryInputStream(const uint8_t* bytes, size_t length, const char* name = "<memory>");

  int32_t seek(int32_t offset, int origin) override;
  // Copies the next bytes; a read that runs past the end copies what is left,
  // moves to the end and returns 0.
  int32_t read(void* buffer, int32_t byteCount) override;
  const char* name() const override { return name_; }
  int64_t bytesLeft() override { return static_cast<int64_t>(length_ - position_); }

 private:
  const uint8_t* bytes_;
  size_t length_;
  size_t position_ = 0;
  const char* name_;
};

}  // namespace mesh
