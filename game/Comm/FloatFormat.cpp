/*
 * Turns a float into display text of at most seven significant digits. It expands the value
 * exactly, rounds the decimal digits by hand, drops trailing zeros, and lets the decimal exponent
 * choose between exponent, leading-zero and plain form.
 */
#include "game/Comm/FloatFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace game {
namespace {

constexpr int kDigits = 7;

}  // namespace

std::string FormatFloat(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return "0";

  // The exact decimal expansion of the value (a float has at most 112
  // significant decimal digits), then rounded by hand to 7 digits.
  char buf[160];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(static_cast<double>(v)),
                           std::chars_format::scientific, 120);
  std::string sci(buf, res.ptr);
  auto e = sci.find('e');
  int exp = std::atoi(sci.c_str() + e + 1);
  // "d.ddd...": the first digit, the point, then 120 more digits.
  std::string digits = sci.substr(0, e);
  digits.erase(1, 1);
  // Index 7 is the eighth digit. Because the expansion is exact it settles the rounding alone, and
  // a tie moves away from zero since the sign is added later.
  bool up = digits[kDigits] >= '5';
  digits.resize(kDigits);
  if (up) {
    int i = kDigits - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    // All seven digits were 9. For example, 0.01f expands to 9.99999977...e-3; the digits become
    // 1000000, exp rises to -2 and the text is "0.01".
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exp;
    } else {
      ++digits[i];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = v < 0 ? "-" : "";
  if (exp >= kDigits || exp < -4) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exp < 0 ? "E-" : "E+";
    int a = std::abs(exp);
    if (a < 10) out += '0';
    out += std::to_string(a);
  } else if (exp < 0) {
    // With digits "12" and exp -4 this puts three zeros after the point: "0.00012".
    out += "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  } else {
    size_t intLen = static_cast<size_t>(exp) + 1;
    if (digits.size() <= intLen) {
      out += digits + std::string(intLen - digits.size(), '0');
    } else {
      out += digits.substr(0, intLen) + "." + digits.substr(intLen);
    }
  }
  return out;
}

}  // namespace game
