/*
 * Keeps the credits in one fixed table and lays them out as plain text, measuring the widest role
 * first and then writing a row per role.
 */
#include "tools/datagen/credits.h"

#include <algorithm>
#include <cstring>

const std::vector<CreditLine>& creditLines() {
  static const std::vector<CreditLine> lines = {
      {"code", {"vektor", "nyxa"}},
      {"music", {"RKV"}},
      {"graphics", {"saira", "m0ld"}},
      {"3d models", {"kelvin"}},
  };
  return lines;
}

std::string joinedNames(const CreditLine& line, const char* separator) {
  std::string text;
  for (const char* name : line.names) {
    if (!text.empty()) text += separator;
    text += name;
  }
  return text;
}

std::string creditsText() {
  size_t widest = 0;
  for (const CreditLine& line : creditLines()) widest = std::max(widest, std::strlen(line.role));
  std::string text;
  for (const CreditLine& line : creditLines()) {
    // The widest role, "3d models", has 9 characters, so "code" is followed by 9 + 3 - 4 = 8
    // spaces.
    text += "  " + std::string(line.role) + std::string(widest + 3 - std::strlen(line.role), ' ') +
            joinedNames(line, " / ") + "\n";
  }
  return text + "\n  " + kCreditsClosing + "\n";
}
