// Binary input streams for the mesh reader: an abstract stream that supplies raw
// reading and seeking, with the reader's little-endian typed reads built once on
// top, and one subclass over a C standard I/O file.
#pragma once

#include <cstdint>
#include <cstdio>

namespace mesh {

class InputStream {
 public:
  virtual ~InputStream() = default;

  // Moves the read position (origin SEEK_SET, SEEK_CUR or SEEK_END); 0 on success.
  virtual int32_t seek(int32_t offset, int origin) = 0;
  // Copies the next byteCount bytes into buffer: 1 when all were read, else 0.
  virtual int32_t read(void* buffer, int32_t byteCount) = 0;

  // Typed reads of fixed width, least significant byte first: false when the stream
  // ends before the whole width is read (the missing bytes then count as 0).
  bool readU8(uint8_t& value);
  bool readU16(uint16_t& value);
  bool readU32(uint32_t& value);

  // The stream's name for messages (the file path); "" when it has none.
  virtual const char* name() const { return ""; }
  // Bytes left from the read position to the end, or -1 when unknown. Lets a
  // reader refuse a count that the stream cannot hold before allocating for it.
  virtual int64_t bytesLeft() { return -1; }
};

class FileInputStream : public InputStream {
 public:
  // Opens path for binary reading; see isOpen(). A stream that is not open reads
  // nothing.
  explicit FileInputStream(const char* path);
  ~FileInputStream() override;
  FileInputStream(const FileInputStream&) = delete;
  FileInputStream& operator=(const FileInputStream&) = delete;

  bool isOpen() const { return file != nullptr; }
  int32_t seek(int32_t offset, int origin) override;
  int32_t read(void* buffer, int32_t byteCount) override;
  const char* name() const override { return path_; }
  int64_t bytesLeft() override;

  FILE* file = nullptr;  // owned

 private:
  const char* path_;
};

}  // namespace mesh
