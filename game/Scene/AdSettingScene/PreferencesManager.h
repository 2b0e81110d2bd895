#pragma once
// The settings scene's controls for the game's own preferences (kept in the
// preferences file, never in the save files): the language, which changes at
// once (the scene is built again in it), and "reduce motion", which the run's
// camera reads (Preferences key "reduce_motion", off by default).
#include <string>

#include "engine/Component.h"
#include "engine/ObjectRef.h"

namespace game {

class PreferencesManager : public engine::Component {
  ENGINE_COMPONENT(PreferencesManager)
 public:
  inline static const char* const kLanguageKey = "language";
  inline static const char* const kReduceMotionKey = "reduce_motion";

  engine::ObjectRef btnReduceMotionOn;   // the switch shown while reduce motion is on
  engine::ObjectRef btnReduceMotionOff;  // shown while it is off

  void Start() override;
  // Shows the reduce-motion switch as the preferences hold it.
  void InitView();

  // Speaks `language` ("zh" or "en") from now on, keeps the choice, and
  // builds the scene again in it; the language already spoken changes nothing.
  void BtnLanguage(const std::string& language);
  void BtnReduceMotionOffClick();
  void BtnReduceMotionOnClick();
};

}  // namespace game
