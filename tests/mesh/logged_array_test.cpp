// The logged array's trace lines and what its blocks hold.
#include <gtest/gtest.h>

#include "mesh/logged_array.h"
#include "mesh/mesh_set.h"
#include "tests/mesh/mesh_fixtures.h"
#include "tests/support/child_process.h"

using mesh_fixtures::lines;
using mesh_fixtures::matchTrace;
using testing_support::runInChild;

namespace {

// Counts the destructions of its elements, reached through a base pointer.
struct Counted {
  static inline int destroyed = 0;
  int value = 7;
  virtual ~Counted() { ++destroyed; }
};

}  // namespace

TEST(LoggedArray, BuildAndDestroyPrintTheirLinesWithFullAddresses) {
  auto child = runInChild([] {
    auto* array = new mesh::LoggedArray<int32_t>(5);
    std::printf("object %p block %p\n", static_cast<void*>(array), static_cast<void*>(array->data));
    delete array;
  });
  ASSERT_EQ(child.exitStatus, 0);
  auto got = lines(child.out);
  ASSERT_GE(got.size(), 3u);
  // The object and block addresses of the lines are the real ones, in full width.
  char object[32], block[32];
  ASSERT_EQ(std::sscanf(got[1].c_str(), "object %31s block %31s", object, block), 2);
  // %p shows them unpadded; heap addresses here are wider than 8 digits anyway.
  EXPECT_EQ(got[0], std::string("41: this=") + object + " ALLOCATE data = 20 @ " + block);
  EXPECT_EQ(got[2], std::string("63: this=") + object + " DEALLOCATE data " + block);
}

TEST(LoggedArray, AssignmentReleasesFirstThenTakesTheOthersCapacity) {
  auto child = runInChild([] {
    mesh::LoggedArray<int32_t> target(4);
    {
      mesh::LoggedArray<int32_t> source(2);
      source.size = 1;
      source.data[0] = 99;
      target = source;
    }
    std::printf("size %d capacity %d first %d\n", target.size, target.capacity, target.data[0]);
  });
  ASSERT_EQ(child.exitStatus, 0);
  std::vector<std::string> expected = {
      "41: this=<target> ALLOCATE data = 16 @ <old>",
      "41: this=<source> ALLOCATE data = 8 @ <sourceBlock>",
      "71: this=<target> DEALLOCATE data <old>",
      "80: this=<target> ALLOCATE data = 8 @ <new>",
      "63: this=<source> DEALLOCATE data <sourceBlock>",
      "size 1 capacity 2 first 99",
      "63: this=<target> DEALLOCATE data <new>",
  };
  // Globals of the test program may add their own release lines after these.
  EXPECT_EQ(matchTrace(expected, lines(child.out)), "");
}

TEST(LoggedArray, EdgeBlocks) {
  auto child = runInChild([] {
    { mesh::LoggedArray<double> empty(0); }        // a valid empty block, 0 bytes
    { mesh::LoggedArray<double> none(-1); }        // no block: null in both lines
    { mesh::LoggedArray<mesh::Mesh> records(4); }  // four mesh records
  });
  ASSERT_EQ(child.exitStatus, 0);
  std::vector<std::string> expected = {
      "41: this=<empty> ALLOCATE data = 0 @ <emptyBlock>",
      "63: this=<empty> DEALLOCATE data <emptyBlock>",
      "41: this=<none> ALLOCATE data = 0 @ <null>",
      "63: this=<none> DEALLOCATE data <null>",
      "41: this=<records> ALLOCATE data = " + std::to_string(4 * sizeof(mesh::Mesh)) +
          " @ <recordBlock>",
      "63: this=<records> DEALLOCATE data <recordBlock>",
  };
  EXPECT_EQ(matchTrace(expected, lines(child.out)), "");
}

TEST(LoggedArray, BlocksHoldDefaultElementsAndDestroyThemAll) {
  std::fflush(stdout);
  Counted::destroyed = 0;
  {
    mesh::LoggedArray<Counted> array(3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(array[i].value, 7);
    mesh::LoggedArray<Counted> other(5);
    array = other;  // size 0: five fresh elements, none copied
    EXPECT_EQ(Counted::destroyed, 3);
    EXPECT_EQ(array.capacity, 5);
    EXPECT_EQ(array.size, 0);
  }
  EXPECT_EQ(Counted::destroyed, 3 + 5 + 5);
}
