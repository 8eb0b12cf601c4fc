// The icon's files: PNG through libpng, the .ico container by hand (a directory of
// entries followed by the pictures: bitmaps below 256 pixels, the PNG at 256).
#include <png.h>

#include <cstdio>
#include <filesystem>

#include "tools/datagen/icon.h"

namespace {
// Appends the low 16 bits, low byte first, as the .ico and bitmap fields need them; shifting
// rather than copying memory keeps that order on every host. The casts drop higher bits, so 0x1234
// becomes 34 12.
void put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// libpng may call this many times for one picture, so each block goes at the end. The io pointer
// is the vector that pngFile passes to png_set_write_fn, which has to outlive the writing.
void appendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// A 32-bit device-independent bitmap as an icon holds it: the header with twice the
// height (colour rows, then the mask's), the BGRA rows bottom first, then the 1-bit
// mask (set where fully transparent), each row padded to 4 bytes.
std::vector<uint8_t> iconBitmap(const RgbaPicture& picture) {
  const int w = picture.width, h = picture.height;
  // One bit per pixel, rounded up to whole 32-bit words: 16 and 32 pixels take 4 bytes, 48 pixels
  // take 8.
  const int maskRow = ((w + 31) / 32) * 4;
  std::vector<uint8_t> out;
  put32(out, 40);
  put32(out, static_cast<uint32_t>(w));
  put32(out, static_cast<uint32_t>(2 * h));
  put16(out, 1);   // planes
  put16(out, 32);  // bits per pixel
  put32(out, 0);   // no compression
  // Colour and mask bytes without the header: 16 x 16 gives 1024 + 64 = 1088.
  put32(out, static_cast<uint32_t>(w * h * 4 + maskRow * h));
  // These four zero fields bring the header to the 40 bytes announced in its first field.
  for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution, palette
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * w + x) * 4];
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
  for (int y = h - 1; y >= 0; --y) {
    std::vector<uint8_t> row(static_cast<size_t>(maskRow), 0);
    for (int x = 0; x < w; ++x) {
      if (picture.rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] == 0) {
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
        row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  // Empty input counts as a failure, which is how a failed pngFile gets reported.
  bool ok = file != nullptr && !bytes.empty() &&
            std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first so that the file is closed even after a failed write; its result counts
  // because buffered bytes may only reach the disk here.
  if (file != nullptr) ok = std::fclose(file) == 0 && ok;
  if (!ok) std::fprintf(stderr, "Cannot write %s\n", path.c_str());
  return ok;
}
}  // namespace

std::vector<uint8_t> pngFile(const RgbaPicture& picture) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, which then returns nonzero; both
  // structs are released and the partial output is dropped. A null info skips setjmp, so a null
  // png is never dereferenced.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, appendToVector, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    png_write_row(png, picture.rgba.data() + static_cast<size_t>(y) * picture.width * 4);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The images are encoded before the directory is written, because each entry states its image's
// size and offset.
std::vector<uint8_t> icoFile(const std::vector<RgbaPicture>& pictures) {
  std::vector<std::vector<uint8_t>> images;
  for (const RgbaPicture& picture : pictures) {
    images.push_back(picture.width >= 256 ? pngFile(picture) : iconBitmap(picture));
  }
  std::vector<uint8_t> out;
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon (2 would be a cursor)
  put16(out, static_cast<uint32_t>(pictures.size()));
  // The first image follows the 6-byte header and the 16-byte entries. Four pictures give 70; a
  // 16-pixel bitmap of 1128 bytes then puts the second image at 1198.
  uint32_t offset = static_cast<uint32_t>(6 + 16 * pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    // The field is a single byte, in which 0 stands for 256.
    out.push_back(static_cast<uint8_t>(pictures[i].width >= 256 ? 0 : pictures[i].width));
    out.push_back(static_cast<uint8_t>(pictures[i].height >= 256 ? 0 : pictures[i].height));
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, static_cast<uint32_t>(images[i].size()));
    put32(out, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  // Same order as the entries, or the offsets would point at the wrong images.
  for (const std::vector<uint8_t>& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}

bool writeIconSource(const std::string& path) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare file name has no parent folder to make. An error here is not tested; a folder that is
  // still missing makes writeFile fail with its message.
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  const RgbaPicture picture = makeIcon(kProgramIconSize);
  std::string text =
      "// Made by zentrivo-datagen --icon-source: the program's icon, straight RGBA, rows top first.\n"
      "#include \"app/program_icon.h\"\n\nnamespace app {\nnamespace {\nconst uint8_t kPixels[] = {";
  for (size_t i = 0; i < picture.rgba.size(); ++i) {
    // Sixteen values, or four pixels, per line; C++ allows the comma after the last one.
    text += (i % 16 == 0 ? "\n    " : " ") + std::to_string(picture.rgba[i]) + ",";
  }
  // The width alone is enough, since makeIcon draws squares.
  text += "\n};\n}  // namespace\n\nplatform::IconPicture programIcon() { return {" +
          std::to_string(picture.width) + ", kPixels}; }\n\n}  // namespace app\n";
  return writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool writeIcons(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A folder that already exists is not an error.
  if (error) {
    std::fprintf(stderr, "Cannot make folder %s: %s\n", folder.c_str(), error.message().c_str());
    return false;
  }
  std::vector<RgbaPicture> pictures;
  for (int size : kIconSizes) {
    pictures.push_back(makeIcon(size));
    const std::string name = "zentrivo-" + std::to_string(size) + ".png";
    // Stops at the first failure, leaving the PNGs already written; the .ico comes last, from the
    // same pictures.
    if (!writeFile(std::filesystem::path(folder) / name, pngFile(pictures.back()))) return false;
  }
  return writeFile(std::filesystem::path(folder) / "zentrivo.ico", icoFile(pictures));
}
