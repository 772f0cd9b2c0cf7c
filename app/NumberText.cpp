/*
 * Turns numbers into text; the stream takes the global C++ locale, so the decimal separator in
 * to_string_fixed follows that locale.
 */
#include "NumberText.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace TVX {

std::string to_string_fixed(double value, int decimals) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(std::max(decimals, 0)) << value;
  return text.str();
}

std::string index_to_string(std::uint64_t index) { return std::to_string(index); }

} // namespace TVX
