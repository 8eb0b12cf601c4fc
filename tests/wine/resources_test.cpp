// What the Windows program carries besides its code, read from the files with icoutils'
// wrestool and mingw's objdump (no Wine needed): the generator's icon at its four sizes,
// the version information of the source tree, the application manifest; and in the
// release, a stripped program naming its symbols file beside the archives, and a readme
// that ends with the credits the piece shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/wine/wine_desktop.h"

namespace {
const std::string kBuild = ZENTRIVO_BUILD_DIR;
const std::string kRelease = kBuild + "/release";

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One resource of the program as it lies there.
std::string resource(const std::string& exe, const std::string& type, const std::string& name) {
  const auto run = testing_support::runCommand("wrestool -x --raw -t" + type + " -n" + name + " '" + exe + "'");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  return run.out;
}

// UTF-16 text of ASCII letters as the letters alone.
std::string narrowed(const std::string& wide) {
  std::string out;
  for (size_t i = 0; i + 1 < wide.size(); i += 2) out += wide[i + 1] == 0 ? wide[i] : '?';
  return out;
}

// The value of a text of the version information: after its key, the padding to a
// 32-bit boundary, then the text up to its end.
std::string versionText(const std::string& texts, const std::string& key) {
  size_t at = texts.find(key + '\0');
  if (at == std::string::npos) return "(no " + key + ")";
  at += key.size();
  while (at < texts.size() && texts[at] == '\0') ++at;
  return texts.substr(at, texts.find('\0', at) - at);
}

uint32_t read32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
         static_cast<uint8_t>(b[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// The CRC-32 a .gnu_debuglink section holds for its file.
uint32_t crc32(const std::string& bytes) {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  uint32_t crc = 0xFFFFFFFFu;
  for (char ch : bytes) crc = table[(crc ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Checks the icon, the version and the manifest of one copy of the program.
void expectResources(const std::string& exe) {
  SCOPED_TRACE(exe);
  // The icon group names four pictures; each is the generator's, byte for byte.
  const std::string ico = fileBytes(kBuild + "/icons/zentrivo.ico");
  ASSERT_GT(ico.size(), 6u + 4 * 16) << "no icons/zentrivo.ico in the build";
  const std::string group = resource(exe, "14", "1");
  ASSERT_EQ(group.size(), 6u + 4 * 14);
  for (int i = 0; i < 4; ++i) {
    const uint32_t length = read32(ico, 6 + 16 * i + 8), offset = read32(ico, 6 + 16 * i + 12);
    EXPECT_EQ(group.substr(6 + 14 * i, 12), ico.substr(6 + 16 * i, 12)) << "entry " << i;
    const std::string picture = resource(exe, "3", std::to_string(group[6 + 14 * i + 12]));
    EXPECT_TRUE(picture == ico.substr(offset, length)) << "picture " << i << " is not the generator's";
  }
  // The version: the fixed numbers and the texts Explorer shows.
  const std::string version = resource(exe, "16", "1");
  const size_t fixed = version.find("\xBD\x04\xEF\xFE");
  ASSERT_NE(fixed, std::string::npos);
  const std::string numbers = std::to_string(read32(version, fixed + 8) >> 16) + "." +
                              std::to_string(read32(version, fixed + 8) & 0xFFFF) + "." +
                              std::to_string(read32(version, fixed + 12) >> 16);
  EXPECT_EQ(numbers, ZENTRIVO_VERSION);
  const std::string texts = narrowed(version);
  EXPECT_EQ(versionText(texts, "ProductName"), "Zentrivo");
  EXPECT_EQ(versionText(texts, "ProductVersion"), ZENTRIVO_VERSION);
  EXPECT_EQ(versionText(texts, "FileVersion"), ZENTRIVO_VERSION);
  EXPECT_EQ(versionText(texts, "FileDescription"), "Zentrivo, a real-time 3D demo");
  EXPECT_EQ(versionText(texts, "OriginalFilename"), "zentrivo.exe");
  // The manifest: themed boxes, the Windows versions, awareness of the display's DPI.
  const std::string manifest = resource(exe, "24", "1");
  for (const std::string& part :
       {std::string("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
        std::string("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"),  // 10 and 11
        std::string("<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>"),  // 7
        std::string(">true/pm</dpiAware>"), std::string(">PerMonitorV2, PerMonitor</dpiAwareness>"),
        std::string("version=\"") + ZENTRIVO_VERSION + ".0\""}) {
    EXPECT_NE(manifest.find(part), std::string::npos) << part << "\n" << manifest;
  }
}

// The release's zentrivo-win64 folder unpacked into a fresh folder; empty without the zip.
std::string unpackedWindowsRelease() {
  const std::string zip = kRelease + "/zentrivo-win64.zip";
  if (access(zip.c_str(), R_OK) != 0) return "";
  char name[] = "/tmp/ztv-zip-XXXXXX";
  if (mkdtemp(name) == nullptr) return "";
  const auto run = testing_support::runCommand("unzip -q '" + zip + "'", name);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  return std::string(name) + "/zentrivo-win64";
}

TEST(WindowsResources, TheProgramCarriesTheGeneratorsIconItsVersionAndItsManifest) {
  std::string why;
  if (!wine::haveWindowsProgram(why)) GTEST_SKIP() << why;
  expectResources(wine::windowsProgram());
  const std::string unpacked = unpackedWindowsRelease();
  if (unpacked.empty()) GTEST_SKIP() << "no release archive (scripts/release)";
  expectResources(unpacked + "/zentrivo.exe");  // stripping keeps them
  std::filesystem::remove_all(std::filesystem::path(unpacked).parent_path());
}

TEST(WindowsRelease, TheZipsProgramIsStrippedAndNamesItsSymbolsFileBesideTheArchives) {
  const std::string unpacked = unpackedWindowsRelease();
  if (unpacked.empty()) GTEST_SKIP() << "no release archive (scripts/release)";
  const std::string exe = unpacked + "/zentrivo.exe";
  const auto headers = testing_support::runCommand("x86_64-w64-mingw32-objdump -h '" + exe + "'");
  ASSERT_EQ(headers.exitStatus, 0) << headers.err;
  EXPECT_EQ(headers.out.find(".debug_"), std::string::npos) << headers.out;
  const auto symbols = testing_support::runCommand("x86_64-w64-mingw32-objdump -t '" + exe + "'");
  EXPECT_NE(symbols.out.find("no symbols"), std::string::npos) << symbols.out.substr(0, 400);
  // The link: the symbols file's name, padded to 4 bytes, then its CRC-32.
  const std::string linkFile = unpacked + "/../debuglink";
  const auto copied = testing_support::runCommand("x86_64-w64-mingw32-objcopy --dump-section .gnu_debuglink='" +
                                                  linkFile + "' '" + exe + "' '" + linkFile + ".exe'");
  ASSERT_EQ(copied.exitStatus, 0) << copied.err;
  const std::string link = fileBytes(linkFile);
  ASSERT_EQ(link.size(), 24u);
  EXPECT_EQ(link.substr(0, 19), std::string("zentrivo.exe.debug") + '\0');
  const std::string debug = fileBytes(kRelease + "/zentrivo.exe.debug");
  ASSERT_FALSE(debug.empty()) << "no zentrivo.exe.debug beside the archives";
  EXPECT_EQ(read32(link, 20), crc32(debug)) << "the link names another build's symbols";
  const auto debugHeaders = testing_support::runCommand("x86_64-w64-mingw32-objdump -h '" + kRelease +
                                                        "/zentrivo.exe.debug'");
  EXPECT_NE(debugHeaders.out.find(".debug_info"), std::string::npos);
  EXPECT_NE(debugHeaders.out.find(".debug_line"), std::string::npos);
  const auto listing = testing_support::runCommand("unzip -l '" + kRelease + "/zentrivo-win64.zip'");
  EXPECT_EQ(listing.out.find(".debug"), std::string::npos) << "symbols inside the zip";
  std::filesystem::remove_all(std::filesystem::path(unpacked).parent_path());
}

TEST(WindowsRelease, TheZipsReadmeEndsWithTheCreditsThePieceShows) {
  const std::string unpacked = unpackedWindowsRelease();
  if (unpacked.empty()) GTEST_SKIP() << "no release archive (scripts/release)";
  const auto credits = testing_support::runCommand(std::string("'") + ZENTRIVO_DATAGEN + "' --credits");
  ASSERT_EQ(credits.exitStatus, 0) << credits.err;
  ASSERT_FALSE(credits.out.empty());
  std::string windowsLines;
  for (char c : credits.out) windowsLines += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string readme = fileBytes(unpacked + "/readme.txt");
  ASSERT_GE(readme.size(), windowsLines.size());
  EXPECT_EQ(readme.substr(readme.size() - windowsLines.size()), windowsLines) << readme;
  EXPECT_NE(readme.find(std::string("Zentrivo ") + ZENTRIVO_VERSION + ","), std::string::npos) << readme;
  std::filesystem::remove_all(std::filesystem::path(unpacked).parent_path());
}
}  // namespace
