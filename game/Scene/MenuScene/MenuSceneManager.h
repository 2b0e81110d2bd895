#pragma once
// The menu's controller: at every start it puts the settings file into the
// global state (so the sound switches follow it from here on) and then stops
// the music; its buttons lead to the hangar and to the settings, and its
// quit control (Escape too) asks whether to leave the game.
#include <string>

#include "engine/Component.h"

namespace game {

class MenuSceneManager : public engine::Component {
  ENGINE_COMPONENT(MenuSceneManager)
 public:
  void Start() override;
  void BtnStart();
  void BtnAdSetting();
  // Asks with the yes/no dialog; Yes ends the game (everything is saved already).
  void BtnQuit();
  void ConfirmBackEventQuit(const std::string& result);
};

}  // namespace game
