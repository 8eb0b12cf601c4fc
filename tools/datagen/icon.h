// The program's icon: the group logo's letter, a chrome "Z" with its cyan glow and
// horizon line, on a dark rounded square with a cyan rim, drawn anew for each size so
// that it still reads at 16 pixels. Written as zentrivo.ico (16, 32, 48 and 256 pixels:
// Windows' own sizes) and as one PNG per size for the Linux desktop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Straight (not premultiplied) 8-bit RGBA, rows top first.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// The sizes of the icon's pictures.
inline constexpr int kIconSizes[] = {16, 32, 48, 256};

// The icon drawn at size x size pixels.
RgbaPicture makeIcon(int size);

// The pictures as an .ico file: 32-bit bitmaps with their transparency mask below 256
// pixels (every Windows reads them), PNG at 256.
std::vector<uint8_t> icoFile(const std::vector<RgbaPicture>& pictures);

// The picture as a PNG file's bytes (RGBA, 8 bits); empty when libpng fails.
std::vector<uint8_t> pngFile(const RgbaPicture& picture);

// Writes folder/zentrivo.ico and folder/zentrivo-SIZE.png for each size (the folder is
// made when missing). False after a message on standard error.
bool writeIcons(const std::string& folder);

// The size the Linux program's windows show (app/program_icon.h).
inline constexpr int kProgramIconSize = 48;

// Writes the C++ source of app::programIcon(): the icon at kProgramIconSize. False after a
// message on standard error.
bool writeIconSource(const std::string& path);
