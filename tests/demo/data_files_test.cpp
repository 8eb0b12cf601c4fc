// What start-up makes of a data file that is missing, cannot be read or that its reader
// refuses: the message, naming the file, where it goes, and status 1, with nothing after
// it. A file that is there but cannot be read is never called missing, and a picture that
// libjpeg decodes only in part ends the run like one it refuses.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "demo/data_files.h"
#include "mesh/aml_writer.h"
#include "mesh/mesh_set.h"
#include "render/demo_context.h"
#include "scenes/landscape.h"
#include "tests/mesh/mesh_fixtures.h"
#include "tests/render/jpeg_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/gl_context.h"

namespace {

// Drives the real loaders of meshes, the heightmap and pictures in child processes, since a
// refused file ends the whole process. Each test fills a table of Ending rows and hands them one
// by one to run(), which makes a scratch folder, enters it in the child, prepares the file, loads
// it and then compares exit status, standard error and the tail of standard output. The helpers
// before the tests write, damage or block the files by paths relative to that folder, so they must
// run inside the child.
struct Ending {
  const char* what;
  std::function<void()> prepare;   // run in the child's scratch folder
  std::function<void()> load;
  int status;
  std::string err;                 // standard error, whole
  std::string outEnd;              // the end of standard output, before the arrays' release lines
};

// Drops lines starting with "63: " wherever they stand, not just at the end. Each kept line is
// joined with a newline, so an expected tail must end in one too.
std::string outBeforeReleaseLines(const std::string& out) {
  std::vector<std::string> kept;
  for (const std::string& line : mesh_fixtures::lines(out)) {
    // rfind with position 0 can match only at the start of the line, which makes this a prefix
    // test.
    if (line.rfind("63: ", 0) != 0) kept.push_back(line);
  }
  std::string text;
  for (const std::string& line : kept) text += line + "\n";
  return text;
}

// The size check comes first because the unsigned subtraction would wrap for a shorter text. An
// empty end matches any text, so rows with an empty outEnd rest on status and standard error
// alone.
bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void run(const Ending& c) {
  SCOPED_TRACE(c.what);
  const std::string folder = fixtures::makeScratchFolder();
  const auto child = testing_support::runInChild([&] {
    // The helpers leave with 97, 98 or 99 when the set-up itself fails. No row expects these, so a
    // broken set-up cannot pass for a refused file.
    if (chdir(folder.c_str()) != 0) std::_Exit(99);
    // Rows for a missing file have a null prepare, and calling an empty std::function would throw.
    if (c.prepare) c.prepare();
    c.load();
    std::fflush(stderr);
    // Reached only when the loader returns. After a refusal it would also spoil a non-empty
    // outEnd, such as the "face 0" lines.
    std::printf("went on\n");
  });
  EXPECT_EQ(child.exitStatus, c.status);
  EXPECT_EQ(child.err, c.err);
  const std::string out = outBeforeReleaseLines(child.out);
  EXPECT_TRUE(endsWith(out, c.outEnd)) << out;
}

// The temporary stream closes at the end of the statement, so the bytes can be read back at once.
// The folder in the path must exist already.
void writeFile(const char* path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Stream buffer iterators copy raw bytes, whitespace and zeros included.
std::string fileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void loadMeshFile(const char* path) {
  mesh::MeshSet set;
  GLuint list = 0;
  demo::loadMesh(path, set, list);
}

void loadPictureFile(const char* path) {
  render::DemoContext context;
  demo::loadPicture(context, path, "picture");
}

// What makes a file there unreadable, in the child's folder: a folder in its place, a link
// that leads to itself, no permission to read it (for root, who reads any file, the child
// first becomes nobody).
void folderInPlace(const char* path) {
  // An existing "data" is fine, but the path itself must be new.
  if (mkdir("data", 0755) != 0 && errno != EEXIST) std::_Exit(98);
  if (mkdir(path, 0755) != 0) std::_Exit(98);
}
void linkToItself(const char* path) {
  if (mkdir("data", 0755) != 0 && errno != EEXIST) std::_Exit(98);
  // A relative link target is looked up from the link's own folder, so data/heightmap.raw pointing
  // to "heightmap.raw" finds itself. The path needs a slash for strrchr.
  if (symlink(std::strrchr(path, '/') + 1, path) != 0) std::_Exit(98);
}
void noPermission(const char* path) {
  if (mkdir("data", 0755) != 0 && errno != EEXIST) std::_Exit(98);
  writeFile(path, "x");
  // Opening up the scratch folder lets the user switched to below still search it, so the refusal
  // comes from the file's own mode.
  if (chmod(path, 0) != 0 || chmod(".", 0755) != 0) std::_Exit(98);
  // The group goes first, because after setuid the process no longer has the right to change it.
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(97);
}

}  // namespace

TEST(DataFiles, MeshFaultsEndTheRunWithTheirMessage) {
  const Ending cases[] = {
      {"missing", nullptr, [] { loadMeshFile("data/lentokone.AML"); }, 1,
       "File data/lentokone.AML not found!\n", ""},
      {"bad face",
       [] {
         mesh::AmlMesh m = mesh_fixtures::triangle();
         // The triangle's vertices are 0 to 2, so 7 is out of range.
         m.faces[1] = 7;
         mesh::writeAmlFile("bad_face.AML", {m});
       },
       [] { loadMeshFile("bad_face.AML"); }, 1,
       "Error in bad_face.AML: mesh 0: triangle 0 names vertex 7, not below vertex_count 3\n",
       "face 0: 0, 7, 2\n"},
      {"untyped attribute",
       [] {
         mesh::AmlMesh wide;
         // Four sizes give attributes 0 to 3, and the last is the one reported as having no type.
         wide.attribSizes = {1, 3, 2, 1};
         const int p = wide.addPosition(0, 0, 0);
         wide.addVertex(p, {0, 1, 0}, {0, 0});
         wide.addTriangle(0, 0, 0);
         mesh::writeAmlFile("four.AML", {wide});
       },
       [] { loadMeshFile("four.AML"); }, 1, "Error in four.AML: attribute 3 has no type\n",
       "face 0: 0, 0, 0\nError! Attrib type[3] = -1\n"},
      {"a folder in its place", [] { folderInPlace("data/rinkeli.AML"); },
       [] { loadMeshFile("data/rinkeli.AML"); }, 1,
       "File data/rinkeli.AML cannot be read: Is a directory!\n", ""},
      {"no permission", [] { noPermission("data/rinkeli.AML"); },
       [] { loadMeshFile("data/rinkeli.AML"); }, 1,
       "File data/rinkeli.AML cannot be read: Permission denied!\n", ""},
  };
  for (const Ending& c : cases) run(c);
}

TEST(DataFiles, HeightmapFaultsEndTheRunWithTheirMessage) {
  const auto heightmap = [](size_t size) {
    // Size is captured by value because the outer call has returned by the time the child runs
    // this.
    return [size] {
      if (mkdir("data", 0755) != 0) std::_Exit(98);
      writeFile(scenes::kHeightmapPath, std::string(size, '\x10'));
    };
  };
  const Ending cases[] = {
      {"missing", nullptr, demo::loadHeightmap, 1, "File data/heightmap.raw not found!\n", ""},
      {"one byte short", heightmap(scenes::kHeightmapBytes - 1), demo::loadHeightmap, 1,
       "File data/heightmap.raw is too short: 8191 of 8192 bytes\n", ""},
      {"empty", heightmap(0), demo::loadHeightmap, 1,
       "File data/heightmap.raw is too short: 0 of 8192 bytes\n", ""},
      {"a link to itself", [] { linkToItself(scenes::kHeightmapPath); }, demo::loadHeightmap, 1,
       "File data/heightmap.raw cannot be read: Too many levels of symbolic links!\n", ""},
      {"a folder in its place", [] { folderInPlace(scenes::kHeightmapPath); }, demo::loadHeightmap,
       1, "File data/heightmap.raw cannot be read: Is a directory!\n", ""},
      {"whole", heightmap(scenes::kHeightmapBytes), demo::loadHeightmap, 0, "", "went on\n"},
  };
  for (const Ending& c : cases) run(c);
}

// libjpeg's words follow the file's name; a warning (a picture cut inside its scan data,
// whose rest would be grey) ends the run as an error does.
TEST(DataFiles, PictureFaultsEndTheRunWithTheirMessage) {
  const auto cmyk = [] {
    fixtures::writeJpeg("cmyk.jpg", 8, 8, fixtures::JpegKind::Cmyk,
                        std::vector<uint8_t>(8 * 8 * 4, 128));
  };
  const auto whole = [] {
    fixtures::writeJpeg("whole.jpg", 64, 64, fixtures::JpegKind::Colour,
                        std::vector<uint8_t>(64 * 64 * 3, 90));
  };
  const auto cut = [whole] {
    whole();
    const std::string bytes = fileBytes("whole.jpg");
    // Losing the last 20 bytes removes the end marker but leaves the header, so decoding starts
    // and then runs out of data.
    writeFile("cut.jpg", bytes.substr(0, bytes.size() - 20));
  };
  // In the "not a picture" row, 0x74 0x68 are the letters "th" that open its text.
  const Ending cases[] = {
      {"missing", nullptr, [] { loadPictureFile("missing.jpg"); }, 1,
       "File missing.jpg not found!\n", ""},
      {"cmyk", cmyk, [] { loadPictureFile("cmyk.jpg"); }, 1,
       "File cmyk.jpg is neither a colour nor a greyscale JPEG!\n", ""},
      {"not a picture", [] { writeFile("text.jpg", "this is not a picture at all"); },
       [] { loadPictureFile("text.jpg"); }, 1,
       "File text.jpg is damaged: Not a JPEG file: starts with 0x74 0x68\n", ""},
      {"cut in its scan data", cut,
       [] {
         testing_support::HeadlessGL gl;
         loadPictureFile("cut.jpg");
       },
       1, "File cut.jpg is damaged: Premature end of JPEG file\n", ""},
      {"a folder in its place", [] { folderInPlace("data/tex.jpg"); },
       [] { loadPictureFile("data/tex.jpg"); }, 1,
       "File data/tex.jpg cannot be read: Is a directory!\n", ""},
      {"no permission", [] { noPermission("data/tex.jpg"); },
       [] { loadPictureFile("data/tex.jpg"); }, 1,
       "File data/tex.jpg cannot be read: Permission denied!\n", ""},
      {"whole", whole,
       [] {
         testing_support::HeadlessGL gl;
         loadPictureFile("whole.jpg");
       },
       0, "", "went on\n"},
      {"past the table", whole,
       [] {
         render::DemoContext context;
         // The file is a good one, so only the count, already at the first slot kept for render
         // targets, can cause the refusal.
         context.textureCount = render::kFirstRenderTargetSlot;
         demo::loadPicture(context, "whole.jpg", "one too many");
       },
       1, "Texture table full: whole.jpg cannot be loaded as one too many!\n", ""},
  };
  for (const Ending& c : cases) run(c);
}
