#pragma once
// The float display format every screen uses for statistics and energies:
// the general numeric format with 7 significant digits. Trailing zeros and a
// trailing point are dropped; exponent form (capital E, sign, at least two
// digits) for magnitudes of 10 000 000 or more or below 0.0001 after rounding.
//   1.4000001f -> "1.4", 66.0f -> "66", 2.8999994f -> "2.899999",
//   12345678.0f -> "1.234568E+07", 0.00001f -> "1E-05"
// Rounds the exact binary value half away from zero. NaN gives "NaN",
// infinities "Infinity" and "-Infinity"; negative zero shows as "0".
#include <string>

namespace game {

std::string FormatFloat(float v);

}  // namespace game
