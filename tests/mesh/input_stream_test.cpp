// Typed little-endian reads, short reads and the missing-file exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "mesh/aml_writer.h"
#include "mesh/input_stream.h"
#include "mesh/memory_input_stream.h"

namespace {

// A file in the test's working folder holding the given bytes.
std::string fixtureFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  // A failed write is reported here, but the test goes on with the name.
  EXPECT_TRUE(mesh::writeAmlBytes(name, bytes));
  return name;
}

}  // namespace

TEST(InputStream, TypedReadsAreLittleEndianOnBothStreamsAndSayWhereTheyEnd) {
  // The low byte comes first: 34 12 reads as 0x1234, and 01 00 00 80 as 0x80000001, whose top bit
  // must survive. After AB a single byte is left, too little for the next 16-bit read.
  std::vector<uint8_t> bytes = {0x34, 0x12, 0x01, 0x00, 0x00, 0x80, 0xAB, 0x05};
  std::string path = fixtureFile("typed_reads.bin", bytes);
  mesh::MemoryInputStream memory(bytes.data(), bytes.size());
  mesh::FileInputStream file(path.c_str());
  for (mesh::InputStream* stream :
       {static_cast<mesh::InputStream*>(&memory), static_cast<mesh::InputStream*>(&file)}) {
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    uint8_t u8 = 0;
    EXPECT_TRUE(stream->readU16(u16));
    EXPECT_EQ(u16, 0x1234);
    EXPECT_TRUE(stream->readU32(u32));
    EXPECT_EQ(u32, 0x80000001u);
    EXPECT_TRUE(stream->readU8(u8));
    EXPECT_EQ(u8, 0xAB);
    EXPECT_FALSE(stream->readU16(u16)) << "one byte left of two";
    // The failed 16-bit read has used up the last byte, so not even one byte can be read now.
    EXPECT_FALSE(stream->readU8(u8));
    EXPECT_EQ(stream->bytesLeft(), 0);
  }
  EXPECT_STREQ(file.name(), "typed_reads.bin");
}

TEST(InputStream, ShortReadReturnsZeroAndStaysAtTheEnd) {
  std::string path = fixtureFile("five_bytes.bin", {1, 2, 3, 4, 5});
  mesh::FileInputStream file(path.c_str());
  uint8_t buffer[12];
  EXPECT_EQ(file.read(buffer, 12), 0);
  EXPECT_EQ(file.read(buffer, 12), 0);
  EXPECT_EQ(file.seek(1, SEEK_SET), 0);
  // The result is 1 for a complete read and 0 for a short one, not a byte count. From offset 1 the
  // four bytes 2 to 5 reach exactly to the end.
  EXPECT_EQ(file.read(buffer, 4), 1);
  EXPECT_EQ(buffer[0], 2);
  EXPECT_EQ(file.bytesLeft(), 0);
}

// A file that cannot be opened gives a stream that says so and reads nothing.
TEST(InputStream, MissingFileGivesAClosedStream) {
  mesh::FileInputStream stream("data/no_such_mesh.AML");
  EXPECT_FALSE(stream.isOpen());
  // Starting at 7 shows that a failed read sets the value to 0 and does not leave it alone.
  uint32_t word = 7;
  EXPECT_FALSE(stream.readU32(word));
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(stream.bytesLeft(), -1);
  EXPECT_STREQ(stream.name(), "data/no_such_mesh.AML");
}
