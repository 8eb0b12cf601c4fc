// The credits the piece shows at its end: one list, drawn into "credits.jpg" and given as
// text to the release's readme (zentrivo-datagen --credits).
#pragma once

#include <string>
#include <vector>

struct CreditLine {
  const char* role;
  std::vector<const char*> names;
};

// The closing words under the list.
inline constexpr const char* kCreditsClosing = "thanks for watching";

// The roles and their people, in the order shown.
const std::vector<CreditLine>& creditLines();

// The names of one line joined with the separator ("vektor  /  nyxa" in the picture).
std::string joinedNames(const CreditLine& line, const char* separator);

// The credits as plain text: one line per role, names after the role's column, then the
// closing words of the picture; lines end with "\n".
std::string creditsText();
