#pragma once
// What the autopilot sees of a run at one moment: the plane, the run's
// figures, the crosswind it expects, and the enemies and lightning whose
// straight falls may cross the plane's reach over the horizon.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {
class ChangJingManager;
class GameSceneManager;
}  // namespace game

namespace game::autopilot {

// Where the plane's bounds hold it (world units).
inline constexpr float kMinX = -4, kMaxX = 4, kMinY = -8, kMaxY = 6;
// The manoeuvres look this far ahead (seconds), in steps of kStep.
inline constexpr float kStep = 0.15f;
inline constexpr float kHorizon = 3.6f;
inline constexpr int kSteps = static_cast<int>(kHorizon / kStep + 0.5f);
inline constexpr size_t kMostBolts = 8;   // lightning the pilot keeps track of at once
inline constexpr size_t kMostStars = 16;  // stars it counts

// Something falling along a straight line toward its target at its own speed.
struct Faller {
  engine::Vec2 pos;
  engine::Vec2 vel;  // world units per second while it moves
  float life = 0;    // seconds until it reaches its target and goes
  engine::Vec2 At(float t) const { return pos + vel * std::min(t, life); }
};

// The crosswind as the pilot expects it: `force` (world units per second,
// signed: negative to the left) from `from` until `to`, seconds from now.
struct Wind {
  float from = 0, to = 0, force = 0;
  float At(float t) const { return t >= from && t < to ? force : 0.0f; }
  // How far the wind carries the plane between the moments a and b.
  float Drift(float a, float b) const { return force * std::max(0.0f, std::min(b, to) - std::max(a, from)); }
};

struct Sight {
  engine::Vec2 plane;
  float speed = 0;      // steering speed: stick deflection times this is the velocity
  float energy = 0, cap = 0;
  float drain = 0;      // energy per second of flight
  float steerCost = 0;  // energy per second of steering
  bool supplyPending = false;  // the run made a lightning because energy ran low, and none was taken since
  Wind wind;
  // Ordered by place (low first, then left first), whatever order the world keeps.
  std::vector<Faller> enemies;  // those that may come within reach over the horizon
  std::vector<Faller> bolts;    // at most kMostBolts
  size_t starsNear = 0;         // stars within reach (they are not sought)
};

// Reads a run. Which root objects are enemies, lightning or stars is looked
// up once per kind of object each time the world's hierarchy changes, not at
// every look.
class Perception {
 public:
  void Look(const engine::World& world, const GameSceneManager& run, const engine::GameObject& plane, Sight& out);

 private:
  enum class Kind : uint8_t { Enemy, Bolt, Star };
  struct Seen {
    const engine::GameObject* object;
    const ChangJingManager* fall;  // its scrolling behaviour
    Kind kind;
  };
  void Catalogue(const engine::World& world);

  std::vector<Seen> seen_;  // in root order
  uint64_t world_ = 0, version_ = 0;
};

}  // namespace game::autopilot
