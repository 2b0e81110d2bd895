/*
 * Scrambles text with a key, makes short hashes, does two pieces of plane geometry and draws
 * random numbers. The random generator is the one state kept between calls: it is created on first
 * use, and both drawing and reseeding lock its mutex.
 */
#include "game/Comm/CommMethod.h"

#include <md5.h>

#include <cmath>
#include <mutex>
#include <random>

#include "game/Comm/TextCodec.h"

namespace game {
namespace {

// One generator for all draws, seeded once from the operating system.
std::mt19937_64 SeededFromOs() {
  std::random_device device;
  std::seed_seq seq{device(), device(), device(), device(), device(), device()};
  return std::mt19937_64(seq);
}

struct RandomSource {
  std::mutex mutex;
  std::mt19937_64 engine = SeededFromOs();
};

RandomSource& Random() {
  static RandomSource source;
  return source;
}

std::string Scramble(const std::string& input, const std::string& key) {
  if (key.empty() || input.empty()) return input;
  std::u16string in = text::Utf8ToUtf16(input);
  std::u16string k = text::Utf8ToUtf16(key);
  // XOR with the same key undoes itself, which lets both directions share this loop. The key
  // repeats: with three units, in[4] meets k[1].
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<char16_t>(in[i] ^ k[i % k.size()]);
  return text::Utf16ToUtf8(in);
}

}  // namespace

std::string CommMethod::Encrypt(const std::string& input, const std::string& key) {
  return Scramble(input, key);
}

std::string CommMethod::Decrypt(const std::string& encrypted, const std::string& key) {
  return Scramble(encrypted, key);
}

std::string CommMethod::Get16BitMd5Hash(const std::string& input) {
  std::string bytes = text::ToStrictUtf8(input);
  uint8_t md[MD5_DIGEST_LENGTH];
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  MD5Final(md, &context);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // The first 8 of the 16 digest bytes, high half first, give 16 characters; a byte 0x3F becomes
  // 3f.
  for (int i = 0; i < 8; ++i) {
    out += kHex[md[i] >> 4];
    out += kHex[md[i] & 0xF];
  }
  return out;
}

float CommMethod::GetRoationByTwoPosition(engine::Vec3 p1, engine::Vec3 p2) {
  float dy = p2.y - p1.y;
  float dx = p2.x - p1.x;
  return static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 /
                            3.141592653589793);
}

// The heights of v1 and v2 must differ, as their difference is the divisor. t is not clamped, so
// targetY may lie beyond either point. For (0, 0), (4, 8) and targetY 2, t is 0.25 and x is 1.
engine::Vec2 CommMethod::CalculateVector2AtY(engine::Vec2 v1, engine::Vec2 v2, float targetY) {
  float t = (targetY - v1.y) / (v2.y - v1.y);
  return {v1.x + (v2.x - v1.x) * t, targetY};
}

double CommMethod::GenerateRandomDouble(int min, int max, int decimalPlaces) {
  // The upper end is left out: for 1, 3 and 2 places, n runs from 100 to 299 and the result from
  // 1.00 to 2.99. When max is not above min, n stays lo and nothing is drawn.
  int64_t lo = int64_t{100} * min;
  int64_t hi = int64_t{100} * max;
  int64_t n = lo;
  if (hi > lo) {
    RandomSource& r = Random();
    std::lock_guard lock(r.mutex);
    n = std::uniform_int_distribution<int64_t>(lo, hi - 1)(r.engine);
  }
  // Rounding as Math.Round(value, digits) does: digits 0..15, ties to even.
  int places = decimalPlaces < 0 ? 0 : (decimalPlaces > 15 ? 15 : decimalPlaces);
  double scale = std::pow(10.0, places);
  double value = static_cast<double>(n) / std::pow(10.0, decimalPlaces);
  double scaled = value * scale;
  if (std::fabs(scaled) < 1e16) value = std::nearbyint(scaled) / scale;
  return value;
}

// Replaces the system seed, so the same seed followed by the same calls repeats the same draws.
void CommMethod::SeedRandom(uint64_t seed) {
  RandomSource& r = Random();
  std::lock_guard lock(r.mutex);
  r.engine.seed(seed);
}

}  // namespace game
