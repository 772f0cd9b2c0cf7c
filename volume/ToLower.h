#pragma once

#include <string>

namespace TVX {

// A copy of the text with every character lower-cased by the current locale.
std::string to_lower(const std::string& text);

} // namespace TVX
