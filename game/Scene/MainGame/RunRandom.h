#pragma once
// The run controller's own integer generator: Next(a, b) is a uniform integer
// from a up to b - 1. Seeded from the world's seed source, so `--seed` makes a
// run reproducible. Tests may queue the next draws to steer a spawner down a
// chosen branch; queued draws are handed out first, in order.
#include <cstdint>
#include <deque>
#include <random>

namespace game {

class RunRandom {
 public:
  RunRandom() = default;
  explicit RunRandom(uint64_t seed) : engine_(seed) {}

  void Seed(uint64_t seed) { engine_.seed(seed); }
  int Next(int minValue, int maxValue);

  // Draws that the next calls of Next return, oldest first (tests only).
  void Queue(std::initializer_list<int> draws) { queued_.insert(queued_.end(), draws); }
  size_t queued() const { return queued_.size(); }

 private:
  std::mt19937_64 engine_{0};
  std::deque<int> queued_;
};

}  // namespace game
