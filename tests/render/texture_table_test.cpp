// The texture table and its names: the piece's list in slots of load order,
// re-registered names, unknown names and the table's limit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "render/demo_context.h"
#include "render/texture_list.h"
#include "tests/render/jpeg_fixture.h"
#include "tests/support/gl_context.h"

namespace {
// Each row holds the file name without its extension, then the name used for lookups; the row
// number is the expected slot. Several pairs differ, such as tex and tunneltex, so a mix-up of the
// two columns would show.
constexpr const char* kListed[15][2] = {
    {"overlay1", "overlay"}, {"tex", "tunneltex"},        {"blink", "blink"},
    {"particle", "particle"}, {"heightmap_texture2", "heightmap"},
    {"lennokki-lightmap", "konetex"}, {"rinkula-colors", "rinkula"}, {"murvo", "murvo"},
    {"halvetri", "halvetri"}, {"pomeru", "pomeru"}, {"trelbik", "trelbik"},
    {"zub", "zub"},           {"wek", "wek"},                 {"zentrivo", "ztv"},
    {"credits", "credits"},
};
}  // namespace

// The list fills slots 0..14 in order from data/ under the working directory.
TEST(TextureTable, ListLoadsFifteenSlotsInOrder) {
  const std::string folder = fixtures::makeScratchFolder();
  ASSERT_EQ(mkdir((folder + "/data").c_str(), 0755), 0);
  for (int i = 0; i < 15; ++i) {
    // The red value tells the pictures apart; the highest, 14 * 16 = 224, still fits a byte.
    ASSERT_TRUE(fixtures::writeSolidJpeg(folder + "/data/" + kListed[i][0] + ".jpg", 8, 8,
                                         static_cast<uint8_t>(i * 16), 0, 0));
  }
  // The move has to come before the loads, because the list's paths are resolved against the
  // working directory when each file is opened.
  ASSERT_EQ(chdir(folder.c_str()), 0);
  testing_support::HeadlessGL gl;
  // The slot numbers below count from 0, so the shared context must hold no earlier loads. It is
  // renewed once the new GL context exists.
  render::demoContext().renew();
  render::DemoContext& context = render::demoContext();
  for (const render::ListedTexture& picture : render::textureList()) {
    ASSERT_EQ(context.loadTexture(picture.file, picture.name).picture.fault,
              render::JpegFault::kNone);
  }
  EXPECT_EQ(context.textureCount, 15);
  // The 15 pictures join ten names that a new context already holds, rtt1 among them.
  EXPECT_EQ(context.names.size(), 25u);
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE(kListed[i][1]);
    EXPECT_EQ(context.slotIndex(kListed[i][1]), i);
    EXPECT_TRUE(context.slots[i].flipped);
    // GL reports a name as a texture only once it has been bound, so this shows a real texture
    // object and not merely a reserved number.
    EXPECT_TRUE(glIsTexture(context.slots[i].glName));
    EXPECT_EQ(context.textureId(kListed[i][1]), context.slots[i].glName);
  }
  // Each picture went into its own slot: slot i holds red i * 16.
  glBindTexture(GL_TEXTURE_2D, context.textureId("credits"));
  // glGetTexImage writes the whole level without knowing the buffer's size, so the array must
  // match the 8 x 8 picture, with rows packed tightly.
  uint8_t texels[8 * 8 * 3];
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
  // JPEG is lossy, so the red of 224 may come back a few steps off.
  EXPECT_NEAR(texels[0], 14 * 16, 3);
}

TEST(TextureTable, NamesReloadedAndUnknown) {
  const std::string folder = fixtures::makeScratchFolder();
  const std::string file = folder + "/a.jpg";
  ASSERT_TRUE(fixtures::writeSolidJpeg(file, 4, 4, 10, 20, 30));
  testing_support::HeadlessGL gl;
  render::DemoContext context;
  EXPECT_EQ(context.loadTexture(file.c_str(), "a").slot, 0);
  const GLuint first = context.textureId("a");
  // Loading a name again takes a new slot and points the name at it. The first texture stays in
  // slot 0 but can no longer be reached by name.
  EXPECT_EQ(context.loadTexture(file.c_str(), "a").slot, 1);
  EXPECT_EQ(context.textureCount, 2);
  EXPECT_EQ(context.slotIndex("a"), 1);
  EXPECT_NE(context.textureId("a"), first);
  EXPECT_EQ(context.slots[0].glName, first) << "the old slot stays occupied";

  // An unknown name gives 0 as a texture, a number glGenTextures never hands out, but -1 as a
  // slot, because slot 0 is a valid one.
  EXPECT_EQ(context.textureId("b"), 0u);
  EXPECT_EQ(context.slotIndex("b"), -1);
  EXPECT_EQ(context.textureId("A"), 0u) << "names compare case by case";
  // Ten names from the start plus "a", which counts once although it was loaded twice.
  EXPECT_EQ(context.names.size(), 11u) << "lookups add no names";
}

// Ninety loads fit before the render targets; the 91st is refused and changes
// nothing, so the render targets' slots stay theirs.
TEST(TextureTable, NinetyFirstLoadIsRefused) {
  const std::string folder = fixtures::makeScratchFolder();
  const std::string file = folder + "/a.jpg";
  ASSERT_TRUE(fixtures::writeSolidJpeg(file, 4, 4, 10, 20, 30));
  testing_support::HeadlessGL gl;
  render::DemoContext context;
  // Slot 90 is the first one past the loadable range 0..89, so a 91st load that went through would
  // overwrite this name.
  const GLuint target = context.slots[90].glName;
  for (int i = 0; i < 90; ++i) {
    ASSERT_EQ(context.loadTexture(file.c_str(), ("t" + std::to_string(i)).c_str()).slot, i);
  }
  const render::TextureLoad refused = context.loadTexture(file.c_str(), "one too many");
  EXPECT_EQ(refused.slot, -1);
  EXPECT_EQ(context.textureCount, 90);
  EXPECT_EQ(context.slotIndex("t89"), 89);
  // The refused name must stay out of the table too, or a lookup would lead to a slot that was
  // never filled.
  EXPECT_EQ(context.slotIndex("one too many"), -1);
  EXPECT_EQ(context.slots[90].glName, target);
}
