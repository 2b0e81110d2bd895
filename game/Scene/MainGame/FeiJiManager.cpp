/*
 * Turns joystick deflection and wind into the motion of the player's plane. FixedUpdate lets a
 * step through only while a registered run is unpaused, and SetLogic takes turning speed, wind and
 * sound source from that run controller, then writes velocity, held position and tilt. Control
 * also flows back: sustained steering makes the controller take energy from the run.
 */
#include "game/Scene/MainGame/FeiJiManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Scene/MainGame/GameSceneManager.h"

namespace game {

namespace {

void ShowFlames(const engine::ObjectRef& left, const engine::ObjectRef& right, bool on) {
  if (engine::GameObject* l = left.get()) l->SetActive(on);
  if (engine::GameObject* r = right.get()) r->SetActive(on);
}

}  // namespace

void FeiJiManager::Start() {
  // Fixed bounds: no template or scene value may change them.
  minX = -4;
  maxX = 4;
  minY = -8;
  maxY = 6;
  if (engine::GameObject* stick = world().Find("Variable Joystick"))
    if (auto found = stick->GetRef<engine::Joystick>()) variableJoystick = found;
  rb = gameObject().GetRef<engine::Rigidbody2D>();
}

void FeiJiManager::FixedUpdate(float dt) {
  GameSceneManager* run = GameSceneManager::instance();
  if (!run || run->isPause) return;
  SetLogic(dt);
}

void FeiJiManager::SetLogic(float dt) {
  GameSceneManager* run = GameSceneManager::instance();
  if (!run) return;
  engine::Joystick* stick = variableJoystick.get();
  const float h = stick ? stick->Horizontal() : 0.0f;
  const float v = stick ? stick->Vertical() : 0.0f;

  if (h != 0 || v != 0) {
    // isBoFang limits the sound call to the first step of a deflection; without it the loop would
    // be requested again on each physics step.
    if (!isBoFang) {
      CommController::PlayPenShenHuoYanMusic(run->pensheSoundPlay.get());
      isBoFang = true;
    }
    ShowFlames(leftHuoYan, rightHuoYan, true);
    touchJiShi += dt;
    if (touchJiShi >= 0.1f) {
      touchJiShi = 0;
      run->GengXinGuaiWanNengHao();
    }
  } else {
    CommController::StopPenHuoBgmMusic(run->pensheSoundPlay.get());
    isBoFang = false;
    ShowFlames(leftHuoYan, rightHuoYan, false);
    // touchJiShi keeps its value: short deflections add up.
  }

  float vx = h * run->planeguaiwaispeed;
  float vy = v * run->planeguaiwaispeed;
  // Wind is added after the stick, so it pushes a plane at rest too: force 1.5 with direction -1
  // gives -1.5.
  if (run->ishengfengzhong) vx += run->hengfengfengli * static_cast<float>(run->hengfengfengxiang);

  if (engine::Rigidbody2D* body = rb.get()) {
    body->SetVelocity({vx, vy});
    engine::Vec2 p = body->position();
    engine::Vec2 held{std::clamp(p.x, minX, maxX), std::clamp(p.y, minY, maxY)};
    if (held.x != p.x || held.y != p.y) body->SetPosition(held);
  }

  engine::GameObject& self = gameObject();
  // Beyond 0.15 the tilt eases by a fraction of 3 * dt, 0.06 for a 0.02 s step; within it the
  // plane snaps level.
  if (h > 0.15f) {
    self.SetRotation(engine::NlerpAngleZ(self.rotation(), -30.0f, 3.0f * dt));
  } else if (h < -0.15f) {
    self.SetRotation(engine::NlerpAngleZ(self.rotation(), 30.0f, 3.0f * dt));
  } else {
    self.SetRotation(0);
  }
}

}  // namespace game
