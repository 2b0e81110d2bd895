#pragma once
// The player's plane: every physics step turns the joystick into velocity,
// adds a blowing crosswind, holds the plane inside its bounds, tilts it while
// it moves sideways, shows the flames and loops the turning sound while the
// stick is deflected, and charges steering energy every 0.1 s of deflection.
// On the root of the plane templates "Prefabs/Obj/FeiJi1".."FeiJi4", beside a
// Rigidbody2D; the template sets leftHuoYan and rightHuoYan.
#include "engine/Component.h"
#include "engine/ObjectRef.h"
#include "engine/Physics2D.h"
#include "engine/Ui.h"

namespace game {

class FeiJiManager : public engine::Component {
  ENGINE_COMPONENT(FeiJiManager)
 public:
  FeiJiManager() = default;

  engine::Ref<engine::Rigidbody2D> rb;
  // Found at start by the name "Variable Joystick"; otherwise the template's value.
  engine::Ref<engine::Joystick> variableJoystick;
  float minX = -4;  // the bounds that hold the plane, world units
  float maxX = 4;
  float minY = -8;
  float maxY = 6;
  bool isBoFang = false;           // "is playing": steering, flames shown and the turning sound on
  engine::ObjectRef leftHuoYan;    // left "flame"
  engine::ObjectRef rightHuoYan;   // right "flame"
  float touchJiShi = 0;            // "touch timer": seconds of steering since the last energy charge

  void Start() override;
  void FixedUpdate(float dt) override;
  // One physics step of control; dt is the step length.
  void SetLogic(float dt);
};

}  // namespace game
