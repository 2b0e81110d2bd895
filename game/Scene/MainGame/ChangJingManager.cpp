#include "game/Scene/MainGame/ChangJingManager.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/Comm/CommMethod.h"
#include "game/Scene/MainGame/GameSceneManager.h"

namespace game {

namespace {
constexpr float kBottomY = -12;
constexpr float kSpawnY = 12;
}  // namespace

void ChangJingManager::Start() {
  routeExtent_ = xiaoshijuli;
  xiaoshijuli = kBottomY - xiaoshijuli;
  engine::GameObject& self = gameObject();
  engine::Vec3 p = self.position();
  if (lastPosition.y > kBottomY) {
    lastPosition = {p.x, xiaoshijuli};
  } else {
    float a = CommMethod::GetRoationByTwoPosition(p, {lastPosition.x, lastPosition.y, 0});
    self.SetRotation(a + 90.0f);
  }
}

void ChangJingManager::Update(float dt) {
  GameSceneManager* run = GameSceneManager::instance();
  if (run && run->isPause) return;
  MoveTo(dt);
}

void ChangJingManager::MoveTo(float dt) {
  engine::GameObject& self = gameObject();
  engine::Vec3 p = self.position();
  // The landmark flag: decorations resume once the landmark has moved down by
  // its own extent (below y = 12 - extent), cleared once per landmark so an
  // older landmark never clears the flag of a newer one.
  if (isChangJing && !clearedFlag_ && p.y < kSpawnY - routeExtent_) {
    clearedFlag_ = true;
    if (GameSceneManager* run = GameSceneManager::instance()) run->isHasChangJing = false;
  }
  if (p.y <= lastPosition.y) {
    world().Destroy(self);
    return;
  }
  self.SetPosition(engine::MoveTowards(p, {lastPosition.x, lastPosition.y, 0}, speed * dt));
}

}  // namespace game
