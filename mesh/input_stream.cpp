// The typed reads of InputStream and the file stream over C standard I/O.
#include "mesh/input_stream.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace {

// Reads `width` bytes and assembles them least significant first (0 where missing).
uint64_t readLittleEndian(InputStream& stream, int width) {
  uint8_t bytes[8] = {};
  stream.read(bytes, width);
  uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

}  // namespace

// One byte.
uint8_t InputStream::readU8() { return static_cast<uint8_t>(readLittleEndian(*this, 1)); }

// Two bytes, little-endian.
uint16_t InputStream::readU16() { return static_cast<uint16_t>(readLittleEndian(*this, 2)); }

// Four bytes, little-endian.
uint32_t InputStream::readU32() { return static_cast<uint32_t>(readLittleEndian(*this, 4)); }

// A 32-bit IEEE float, little-endian.
float InputStream::readFloat() {
  uint32_t bits = readU32();
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A 64-bit IEEE double, little-endian.
double InputStream::readDouble() {
  uint64_t bits = readLittleEndian(*this, 8);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Opens the file or ends the process with the not-found message.
FileInputStream::FileInputStream(const char* path) : path_(path) {
  file = std::fopen(path, "rb");
  if (!file) {
    std::fprintf(stderr, "File %s not found!\n", path);
    std::exit(1);
  }
}

// Closes the file.
FileInputStream::~FileInputStream() { std::fclose(file); }

// Repositions the file.
int32_t FileInputStream::seek(int32_t offset, int origin) {
  return std::fseek(file, offset, origin);
}

// Reads one item of byteCount bytes.
int32_t FileInputStream::read(void* buffer, int32_t byteCount) {
  if (byteCount <= 0) return byteCount == 0 ? 1 : 0;
  return std::fread(buffer, static_cast<size_t>(byteCount), 1, file) == 1 ? 1 : 0;
}

// Size of a regular file minus the read position; -1 for anything else.
int64_t FileInputStream::bytesLeft() {
  struct stat info;
  long position = std::ftell(file);
  if (position < 0 || fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  int64_t left = static_cast<int64_t>(info.st_size) - position;
  return left < 0 ? 0 : left;
}
