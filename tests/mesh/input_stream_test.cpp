// Typed little-endian reads, short reads and the missing-file exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "mesh/aml_writer.h"
#include "mesh/input_stream.h"
#include "mesh/memory_input_stream.h"
#include "tests/support/child_process.h"

namespace {

// A file in the test's working folder holding the given bytes.
std::string fixtureFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  EXPECT_TRUE(writeAmlBytes(name, bytes));
  return name;
}

}  // namespace

TEST(InputStream, TypedReadsAreLittleEndianOnBothStreams) {
  std::vector<uint8_t> bytes = {0x34, 0x12, 0x01, 0x00, 0x00, 0x00, 0xAB,
                                0x00, 0x00, 0xC0, 0x3F,                          // 1.5f
                                0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0};  // -2.5
  std::string path = fixtureFile("typed_reads.bin", bytes);
  MemoryInputStream memory(bytes.data(), bytes.size());
  FileInputStream file(path.c_str());
  for (InputStream* stream : {static_cast<InputStream*>(&memory), static_cast<InputStream*>(&file)}) {
    EXPECT_EQ(stream->readU16(), 0x1234);
    EXPECT_EQ(stream->readU32(), 1u);
    EXPECT_EQ(stream->readU8(), 0xAB);
    EXPECT_EQ(stream->readFloat(), 1.5f);
    EXPECT_EQ(stream->readDouble(), -2.5);
    EXPECT_EQ(stream->bytesLeft(), 0);
  }
  EXPECT_STREQ(file.name(), "typed_reads.bin");
}

TEST(InputStream, ShortReadReturnsZeroAndStaysAtTheEnd) {
  std::string path = fixtureFile("five_bytes.bin", {1, 2, 3, 4, 5});
  FileInputStream file(path.c_str());
  uint8_t buffer[12];
  EXPECT_EQ(file.read(buffer, 12), 0);
  EXPECT_EQ(file.read(buffer, 12), 0);
  EXPECT_EQ(file.readU16(), 0);  // missing bytes read as 0
  EXPECT_EQ(file.seek(1, SEEK_SET), 0);
  EXPECT_EQ(file.read(buffer, 4), 1);
  EXPECT_EQ(buffer[0], 2);
  EXPECT_EQ(file.bytesLeft(), 0);
}

TEST(InputStream, MissingFileEndsTheProcessWithItsPath) {
  auto child = testing_support::runInChild([] {
    FileInputStream stream("data/no_such_mesh.AML");
    std::printf("constructor returned\n");
  });
  EXPECT_EQ(child.exitStatus, 1);
  EXPECT_EQ(child.err, "File data/no_such_mesh.AML not found!\n");
  EXPECT_EQ(child.out.find("constructor returned"), std::string::npos);
}
