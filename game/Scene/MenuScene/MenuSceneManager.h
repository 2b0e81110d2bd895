#pragma once
// The menu's controller: at every start it puts the settings file into the
// global state (so the sound switches follow it from here on) and then stops
// the music; its buttons lead to the hangar and to the settings.
#include "engine/Component.h"

namespace game {

class MenuSceneManager : public engine::Component {
  ENGINE_COMPONENT(MenuSceneManager)
 public:
  void Start() override;
  void BtnStart();
  void BtnAdSetting();
};

}  // namespace game
