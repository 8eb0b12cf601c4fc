// The three global mesh sets: built before main in the order aircraft, tunnel,
// ring (their arrays' lines open the output) and destroyed in reverse at exit.
#include <gtest/gtest.h>

#include <unistd.h>

#include "mesh/mesh_list.h"
#include "tests/mesh/mesh_fixtures.h"
#include "tests/support/child_process.h"

using mesh_fixtures::lines;

// The sets start empty. Also prints where their arrays are, for the test below,
// which runs this program again to see its whole output.
TEST(MeshGlobals, StartEmpty) {
  std::printf("arrays %p %p %p\n", static_cast<void*>(&mesh::aircraftMeshSet.meshes),
              static_cast<void*>(&mesh::tunnelMeshSet.meshes),
              static_cast<void*>(&mesh::ringMeshSet.meshes));
  for (const mesh::MeshSet* set :
       {&mesh::aircraftMeshSet, &mesh::tunnelMeshSet, &mesh::ringMeshSet}) {
    EXPECT_EQ(set->count, 0);
    EXPECT_EQ(set->meshes.capacity, 4);
    EXPECT_EQ(set->meshes[3].vertex_count, 0);
  }
}

TEST(MeshGlobals, ComeInOrderAndGoInReverse) {
  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  self[length] = 0;
  auto run = testing_support::runCommand(std::string("'") + self + "' --gtest_filter=MeshGlobals.StartEmpty");
  ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
  auto got = lines(run.out);
  std::string addresses;
  for (const auto& line : got) {
    if (line.rfind("arrays ", 0) == 0) addresses = line;
  }
  char a[32], t[32], r[32];
  ASSERT_EQ(std::sscanf(addresses.c_str(), "arrays %31s %31s %31s", a, t, r), 3) << run.out;
  ASSERT_GE(got.size(), 6u);
  const std::string bytes = std::to_string(4 * sizeof(mesh::Mesh));
  const char* order[] = {a, t, r};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(got[k].rfind(std::string("41: this=") + order[k] + " ALLOCATE data = " + bytes + " @ 0x", 0), 0u) << got[k];
    EXPECT_EQ(got[got.size() - 1 - k].rfind(std::string("63: this=") + order[k] + " DEALLOCATE data 0x", 0), 0u)
        << got[got.size() - 1 - k];
  }
}
