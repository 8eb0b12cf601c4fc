// The typed reads of InputStream and the file stream over C standard I/O.
#include "mesh/input_stream.h"

#include <sys/stat.h>

#include <cstdlib>

namespace mesh {

namespace {

// Reads sizeof(T) bytes and assembles them least significant first (0 where missing).
template <typename T>
bool readLittleEndian(InputStream& stream, T& value) {
  uint8_t bytes[sizeof(T)] = {};
  const bool whole = stream.read(bytes, sizeof(T)) == 1;
  value = 0;
  for (int i = sizeof(T) - 1; i >= 0; --i) value = static_cast<T>((value << 8) | bytes[i]);
  return whole;
}

}  // namespace

bool InputStream::readU8(uint8_t& value) { return readLittleEndian(*this, value); }

bool InputStream::readU16(uint16_t& value) { return readLittleEndian(*this, value); }

bool InputStream::readU32(uint32_t& value) { return readLittleEndian(*this, value); }

FileInputStream::FileInputStream(const char* path) : file(std::fopen(path, "rb")), path_(path) {}

FileInputStream::~FileInputStream() {
  if (file) std::fclose(file);
}

int32_t FileInputStream::seek(int32_t offset, int origin) {
  return file ? std::fseek(file, offset, origin) : -1;
}

int32_t FileInputStream::read(void* buffer, int32_t byteCount) {
  if (!file) return 0;
  if (byteCount <= 0) return byteCount == 0 ? 1 : 0;
  return std::fread(buffer, static_cast<size_t>(byteCount), 1, file) == 1 ? 1 : 0;
}

// Size of a regular file minus the read position; -1 for anything else.
int64_t FileInputStream::bytesLeft() {
  if (!file) return -1;
  struct stat info;
  long position = std::ftell(file);
  if (position < 0 || fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  int64_t left = static_cast<int64_t>(info.st_size) - position;
  return left < 0 ? 0 : left;
}

}  // namespace mesh
