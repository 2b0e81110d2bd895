#pragma once
// The manoeuvres the autopilot chooses among, and their paths. A manoeuvre
// holds one stick direction for a while, perhaps a second one, then releases
// the stick. Over the horizon the plane's path under each of them is known
// exactly (the plane moves at the stick times its steering speed, plus the
// wind, held inside its bounds), so all paths are worked out side by side,
// four manoeuvres to a row of SIMD lanes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "game/AutoPilot/Perception.h"

namespace game::autopilot {

inline constexpr int kDirs = 16;
// The stick: 0 released, 1..kDirs around the circle from the right, counter-clockwise.
const std::array<engine::Vec2, kDirs + 1>& Moves();

struct Manoeuvre {
  int a, b;      // move a for t1 seconds, then move b for t2 seconds, then release
  float t1, t2;
  std::array<uint8_t, kSteps> moves{};  // the move of each step
  float steering = 0;                   // seconds of steering
};
// The first is the stick left alone.
const std::vector<Manoeuvre>& Manoeuvres();

// A box in the plane of the run.
struct Box {
  float x0, x1, y0, y1;
  bool Meets(const Box& o) const { return x0 <= o.x1 && x1 >= o.x0 && y0 <= o.y1 && y1 >= o.y0; }
};

typedef float Float4 __attribute__((vector_size(16)));
inline constexpr size_t kLanes = 4;

// Every manoeuvre's path from one start, and the box each path stays in.
class Paths {
 public:
  void Work(engine::Vec2 from, float speed, const Wind& wind);
  // Where manoeuvre i has taken the plane after k steps (0..kSteps).
  engine::Vec2 At(int k, size_t i) const {
    size_t at = k * stride_ + i;
    return {x_[at / kLanes][at % kLanes], y_[at / kLanes][at % kLanes]};
  }
  Box BoxOf(size_t i) const {
    const size_t row = i / kLanes, lane = i % kLanes;
    return {x0_[row][lane], x1_[row][lane], y0_[row][lane], y1_[row][lane]};
  }

 private:
  size_t stride_ = 0;
  std::vector<Float4> x_, y_;  // [(step * stride + manoeuvre) / kLanes]
  std::vector<Float4> x0_, x1_, y0_, y1_;
};

}  // namespace game::autopilot
