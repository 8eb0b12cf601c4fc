// A fresh data folder made by running zentrivo-datagen (without the music) into
// a temporary folder, and small readers for what it holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#ifndef ZENTRIVO_DATAGEN
#define ZENTRIVO_DATAGEN "zentrivo-datagen"
#endif

namespace datagen_test {

// Runs the generator into a new temporary folder; "" when it failed.
std::string generateIntoTempFolder();
// Removes a folder made above.
void removeFolder(const std::string& folder);
// Every byte of a file (empty when it cannot be read).
std::vector<uint8_t> readFile(const std::string& path);

}  // namespace datagen_test
