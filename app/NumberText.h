#pragma once

#include <cstdint>
#include <string>

namespace TVX {

// The value in fixed notation with exactly that many decimals (none for a
// negative count), as a standard stream writes it: 2.5 with 3 gives
// "2.500", -0.04 with 1 gives "-0.0".
std::string to_string_fixed(double value, int decimals);

// Decimal digits of the number, for numbered file names.
std::string index_to_string(std::uint64_t index);

} // namespace TVX
