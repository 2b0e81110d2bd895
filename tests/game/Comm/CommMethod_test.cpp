#include "game/Comm/CommMethod.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <random>

#include "game/Comm/TextCodec.h"

namespace game {
namespace {

const std::string kKey = "AbCdE123456";  // 11 characters, like the wallet key

TEST(CommMethodScrambleTest, XorsUtf16UnitsWithTheKeyCyclically) {
  // Positions 0, 11 and 22 use the key's first character.
  std::string input(23, 'A');
  std::string out = CommMethod::Encrypt(input, kKey);
  ASSERT_EQ(out.size(), 23u);
  for (size_t i = 0; i < input.size(); ++i) {
    EXPECT_EQ(out[i], static_cast<char>('A' ^ kKey[i % 11])) << i;
  }
  EXPECT_EQ(out[0], '\0');  // 'A' ^ 'A': control characters are possible
  EXPECT_EQ(out[11], '\0');
  EXPECT_EQ(out[22], '\0');
  EXPECT_EQ(CommMethod::Encrypt("", kKey), "");
}

TEST(CommMethodScrambleTest, NonAsciiIsScrambledPerUtf16Unit) {
  // "中" is U+4E2D, one UTF-16 unit; XOR with 'A' (0x41) gives U+4E6C "乬".
  EXPECT_EQ(CommMethod::Encrypt("中", "A"), "\xE4\xB9\xAC");
  // A non-BMP character is two units; each is XORed with its own key position
  // and, with an ASCII key, stays a surrogate pair: U+1F600 -> D83D DE00 -> D87C DE42.
  std::u16string expected = {0xD83D ^ 'A', 0xDE00 ^ 'b'};
  EXPECT_EQ(CommMethod::Encrypt("\xF0\x9F\x98\x80", "Ab"), text::Utf16ToUtf8(expected));
}

TEST(CommMethodScrambleTest, RoundTripIsExact) {
  const std::string texts[] = {
      "",
      R"({"adtime":"","adcount":3,"starcount":1250})",
      "尖头飞机 and \xF0\x9F\x98\x80 and \x01\x1F",
      "\xED\xA0\x80 lone high, \xED\xBF\xBF lone low",  // lone surrogates (generalised UTF-8)
  };
  const std::string keys[] = {kKey, "x", "中文钥匙", "\xED\xA0\x80", "\xF0\x9F\x98\x80"};
  for (const auto& t : texts) {
    for (const auto& k : keys) {
      std::string enc = CommMethod::Encrypt(t, k);
      EXPECT_EQ(CommMethod::Decrypt(enc, k), t);
      EXPECT_EQ(CommMethod::Encrypt(enc, k), t);
      EXPECT_EQ(text::Utf8ToUtf16(enc).size(), text::Utf8ToUtf16(t).size());
    }
  }
}

TEST(CommMethodScrambleTest, RandomUtf16RoundTripsThroughUtf8) {
  // Any sequence of code units, lone surrogates included, survives the trip.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> unit(0, 0xFFFF), len(0, 40), pick(0, 3);
  for (int round = 0; round < 2000; ++round) {
    std::u16string s;
    int n = len(rng);
    for (int i = 0; i < n; ++i) {
      int kind = pick(rng);  // bias towards surrogates, where the trouble is
      char16_t u = kind == 0 ? static_cast<char16_t>(0xD800 + unit(rng) % 0x800)
                             : static_cast<char16_t>(unit(rng));
      s += u;
    }
    EXPECT_EQ(text::Utf8ToUtf16(text::Utf16ToUtf8(s)), s);
    std::string utf8 = text::Utf16ToUtf8(s);
    EXPECT_EQ(CommMethod::Decrypt(CommMethod::Encrypt(utf8, "中A\xF0\x9F\x98\x80"), "中A\xF0\x9F\x98\x80"), utf8);
  }
}

TEST(CommMethodScrambleTest, BadBytesDecodeAsReplacementCharacter) {
  EXPECT_EQ(text::Utf8ToUtf16("a\xFF" "b\xC3"), (std::u16string{u'a', 0xFFFD, u'b', 0xFFFD}));
  EXPECT_EQ(text::Utf8ToUtf16("\xC0\xAF"), (std::u16string{0xFFFD, 0xFFFD}));  // overlong
}

TEST(CommMethodScrambleTest, EmptyKeyLeavesInputUnchanged) {
  EXPECT_EQ(CommMethod::Encrypt("abc", ""), "abc");
}

TEST(CommMethodDigestTest, Md516) {
  struct Case {
    std::string input, digest;
  };
  const Case cases[] = {
      {"abc", "900150983cd24fb0"},
      {"", "d41d8cd98f00b204"},
      {R"({"adtime":"","adcount":0,"starcount":0})", "65e7c3124bcf4144"},
      {"中", "aed1dfbc31703955"},  // the UTF-8 bytes E4 B8 AD
  };
  for (const Case& c : cases) EXPECT_EQ(CommMethod::Get16BitMd5Hash(c.input), c.digest) << c.input;
}

TEST(CommMethodGeometryTest, DirectionAngles) {
  struct Case {
    engine::Vec3 p1, p2;
    float degrees;
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, 0},     {{0, 0, 0}, {0, -1, 0}, -90}, {{0, 0, 0}, {-1, 0, 0}, 180},
      {{0, 0, 0}, {1, 1, 0}, 45},    {{0, 0, 0}, {0, 1, 9}, 90},   {{2, 3, 0}, {2, 3, 7}, 0},
      {{1, 1, 0}, {0, 0, 0}, -135},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(CommMethod::GetRoationByTwoPosition(c.p1, c.p2), c.degrees);
  }
  EXPECT_EQ(CommMethod::GetRoationByTwoPosition({0, 0, 0}, {1, 1, 0}), 45.0f);
}

TEST(CommMethodGeometryTest, LineCrossingAtHeight) {
  engine::Vec2 p = CommMethod::CalculateVector2AtY({2, 12}, {0, -3}, -12);
  EXPECT_FLOAT_EQ(p.x, -1.2f);
  EXPECT_EQ(p.y, -12);
  // Outside the segment the line goes on.
  p = CommMethod::CalculateVector2AtY({0, 0}, {1, 1}, 5);
  EXPECT_EQ(p.x, 5);
  // A horizontal line follows the float rules, no crash.
  EXPECT_TRUE(std::isinf(CommMethod::CalculateVector2AtY({0, 1}, {2, 1}, -12).x));
  EXPECT_TRUE(std::isnan(CommMethod::CalculateVector2AtY({0, 1}, {2, 1}, 1).x));
}

TEST(CommMethodRandomTest, AllSixHundredValuesEquallyOften) {
  CommMethod::SeedRandom(20240601);
  constexpr int kDraws = 600 * 500;
  std::map<long, int> counts;
  for (int i = 0; i < kDraws; ++i) {
    double v = CommMethod::GenerateRandomDouble(-3, 3, 2);
    long hundredths = std::lround(v * 100);
    ASSERT_EQ(v, hundredths / 100.0) << "not a multiple of 0.01 as a rounded double";
    counts[hundredths]++;
  }
  ASSERT_EQ(counts.size(), 600u);
  EXPECT_EQ(counts.begin()->first, -300);  // -3.00 occurs
  EXPECT_EQ(counts.rbegin()->first, 299);  // 3.00 never does
  // Each count is Binomial(300000, 1/600): mean 500, sd about 22.3. The
  // bounds are more than 5.5 sd away, and the chi-square statistic (599
  // degrees of freedom, mean 599, sd about 34.6) is held below 599 + 6 sd.
  double chi2 = 0;
  for (auto [value, n] : counts) {
    EXPECT_GT(n, 375) << value;
    EXPECT_LT(n, 625) << value;
    chi2 += (n - 500.0) * (n - 500.0) / 500.0;
  }
  EXPECT_LT(chi2, 599 + 6 * 34.6);
}

TEST(CommMethodRandomTest, RangesOfTheSpawnerCalls) {
  CommMethod::SeedRandom(1);
  struct Case {
    int min, max;
  };
  for (Case c : {Case{14, 22}, Case{8, 20}, Case{3, 5}, Case{-4, 4}}) {
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i < 20000; ++i) {
      double v = CommMethod::GenerateRandomDouble(c.min, c.max, 2);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, c.min);
    EXPECT_EQ(hi, c.max - 0.01);
  }
  EXPECT_EQ(CommMethod::GenerateRandomDouble(5, 5, 2), 5.0);
  EXPECT_EQ(CommMethod::GenerateRandomDouble(7, 3, 2), 7.0);
}

TEST(CommMethodRandomTest, SeedMakesDrawsReproducibleAndSuccessiveDrawsDiffer) {
  auto draw = [] {
    std::vector<double> v;
    for (int i = 0; i < 50; ++i) v.push_back(CommMethod::GenerateRandomDouble(-3, 3, 2));
    return v;
  };
  CommMethod::SeedRandom(42);
  auto a = draw();
  CommMethod::SeedRandom(42);
  auto b = draw();
  EXPECT_EQ(a, b);
  // Two draws in a row are independent, not one value repeated.
  std::set<double> distinct(a.begin(), a.end());
  EXPECT_GT(distinct.size(), 40u);
}

}  // namespace
}  // namespace game
