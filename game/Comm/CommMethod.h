#pragma once
// Small shared functions: the wallet's scramble and digest, direction angles,
// line crossings and the spawners' random values. Pure functions apart from
// the random draw.
#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "engine/Resources.h"

namespace game {

class CommMethod {
 public:
  CommMethod() = delete;

  // XOR scramble on UTF-16 code units: unit i of the input XOR unit
  // (i mod key length) of the key; the result has the input's length in
  // code units. Its own inverse. Lone surrogates that XOR produces are kept
  // in their three-byte UTF-8 form (see TextCodec.h), so
  // Decrypt(Encrypt(s, k), k) == s for every UTF-8 text s. An empty key
  // leaves the input unchanged.
  static std::string Encrypt(const std::string& input, const std::string& key);
  static std::string Decrypt(const std::string& encrypted, const std::string& key);

  // MD5-16: the first 8 bytes of the MD5 digest of the UTF-8 bytes of input,
  // as 16 lower-case hex digits ("abc" gives 900150983cd24fb0). Lone
  // surrogates and bad bytes count as U+FFFD, as a strict UTF-8 encoder writes them.
  static std::string Get16BitMd5Hash(const std::string& input);

  // Angle in degrees (-180..180) of the direction from p1 to p2, from +x
  // towards +y; z is ignored; equal points give 0.
  static float GetRoationByTwoPosition(engine::Vec3 p1, engine::Vec3 p2);

  // Point of the line through v1 and v2 at height targetY (single precision;
  // a horizontal line gives an infinite or NaN x, by the float rules).
  static engine::Vec2 CalculateVector2AtY(engine::Vec2 v1, engine::Vec2 v2, float targetY);

  // n / 10^decimalPlaces rounded to decimalPlaces digits (ties to even), for
  // n drawn uniformly from [100*min, 100*max). min >= max gives n = 100*min.
  static double GenerateRandomDouble(int min, int max, int decimalPlaces);

  // Reseeds the generator behind GenerateRandomDouble, so later draws are
  // reproducible (the app's --seed). Until called it is seeded once from the
  // operating system.
  static void SeedRandom(uint64_t seed);

  // Frame indexFrame of the sprites stored at the resource path spPath, in
  // the store's order, or nullptr when there is none or the index is out of
  // range (CommMethodSprite.cpp).
  static engine::SpritePtr LoadSpriteBySequenceFrame(const std::string& spPath, int indexFrame);
};

}  // namespace game
