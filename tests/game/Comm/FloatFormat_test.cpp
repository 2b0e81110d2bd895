/*
 * Checks FormatFloat against a table of inputs and exact texts: rounding to seven significant
 * digits, the switch between fixed and exponent form, and zero, NaN and the infinities.
 */
#include "game/Comm/FloatFormat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

namespace game {
namespace {

TEST(FloatFormatTest, GeneralFormatWithSevenSignificantDigits) {
  struct Case {
    float v;
    const char* text;
  };
  // Seven digits turn 12345678 into 1.234568E+07, the last 8 rounding the 7 up. In these rows
  // 0.0001 and 9999999 stay fixed, while 0.00001 and 10000000 take an exponent.
  const Case cases[] = {
      {1.4000001f, "1.4"},
      {66.0f, "66"},
      {2.8999994f, "2.899999"},
      {12345678.0f, "1.234568E+07"},
      {200 * 0.6f, "120"},  // 120.00001 in single precision
      {1.1f * 0.1f, "0.11"},
      {0.1f, "0.1"},
      {-1.5f, "-1.5"},
      {123456.7f, "123456.7"},
      {9999999.0f, "9999999"},
      {10000000.0f, "1E+07"},
      {100000000.0f, "1E+08"},
      {0.0001f, "0.0001"},   // 9.99999974e-05 rounds up to 1E-04, which is shown fixed
      {0.00012345678f, "0.0001234568"},
      {0.00009999f, "9.999E-05"},
      {0.00001f, "1E-05"},
      {-0.00001f, "-1E-05"},
      {1234568.5f, "1234569"},  // an exact tie rounds away from zero
      {FLT_MAX, "3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  // The input is printed on failure because rows have no names.
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.v), c.text) << c.v;
}

}  // namespace
}  // namespace game
