/*
 * Each Update advances a timer, then takes one step toward nextPosition. A due change of target is
 * applied after that step, so the cloud turns to it one frame later. Start must come first, as it
 * seeds rd before drawing the interval.
 */
#include "game/Scene/MenuScene/CloudManager.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace game {

void CloudManager::Start() {
  // Seeded by the platform: each cloud and each launch drifts differently
  // (unless the whole session is seeded).
  rd.seed(static_cast<std::mt19937::result_type>(world().NextSeed()));
  movespeed = 0.3f;
  engine::Vec3 p = gameObject().position();
  nextPosition = {p.x, p.y};
  suijishijian = static_cast<float>(GetRandomDouble(1, 3));
  // A full timer makes the first change of target due in the very first Update.
  jishi = suijishijian;
}

void CloudManager::Update(float dt) {
  frameTime_ = dt;
  jishi += dt;
  if (jishi >= suijishijian) {
    jishi = 0;
    canSuiJi = true;
  }
  SuiJiMove();
}

void CloudManager::SuiJiMove() {
  engine::Vec3 p = gameObject().position();
  float s = movespeed * frameTime_;
  float dx = nextPosition.x - p.x, dy = nextPosition.y - p.y;
  float d2 = dx * dx + dy * dy;
  float nx, ny;
  // Within one step the cloud lands exactly on its target, which also keeps the division by d from
  // meeting zero.
  if (d2 == 0 || (s >= 0 && d2 <= s * s)) {
    nx = nextPosition.x;
    ny = nextPosition.y;
  } else {
    float d = std::sqrt(d2);
    nx = p.x + s * dx / d;
    ny = p.y + s * dy / d;
  }
  gameObject().SetPosition({nx, ny, 0});

  if (canSuiJi) {
    canSuiJi = false;
    int c = std::uniform_int_distribution<int>(-1, 1)(rd);
    float x = nextPosition.x + static_cast<float>(c);
    if (x > maxX) x = maxX;
    if (x < minX) x = minX;
    nextPosition.x = x;
  }
}

double CloudManager::GetRandomDouble(double min, double max) {
  return min + (max - min) * std::uniform_real_distribution<double>(0.0, 1.0)(rd);
}

}  // namespace game
