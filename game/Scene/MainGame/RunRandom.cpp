/*
 * Hands out queued integers first, then uniform draws from the seeded engine.
 */
#include "game/Scene/MainGame/RunRandom.h"

namespace game {

int RunRandom::Next(int minValue, int maxValue) {
  if (!queued_.empty()) {
    int v = queued_.front();
    queued_.pop_front();
    return v;
  }
  if (maxValue <= minValue) return minValue;
  // The distribution includes both ends, hence the - 1: Next(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(minValue, maxValue - 1);
  return d(engine_);
}

}  // namespace game
