/*
 * Lower-cases a copy byte by byte, as unsigned chars because tolower takes no negative characters.
 */
#include "ToLower.h"

#include <cctype>

namespace TVX {

std::string to_lower(const std::string& text) {
  std::string lower = text;
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

} // namespace TVX
