/*
 * Connects the language and reduce-motion buttons to the stored preferences. A reduce-motion click
 * writes the value and redraws the switch from Preferences; a language click writes, changes the
 * current language and reloads the scene.
 */
#include "game/Scene/AdSettingScene/PreferencesManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Translate.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Comm/Preferences.h"

namespace game {

namespace {

void Show(const engine::ObjectRef& r, bool on) {
  if (auto* o = r.get()) o->SetActive(on);
}

void SetReduceMotion(bool on) {
  if (!Preferences::SetBool(PreferencesManager::kReduceMotionKey, on))
    engine::log::Warning("the reduce-motion choice could not be written; it holds for this session");
}

}  // namespace

void PreferencesManager::Start() { InitView(); }

void PreferencesManager::InitView() {
  bool on = Preferences::GetBool(kReduceMotionKey, false);
  // Both buttons follow one value, so exactly one is shown; with no stored choice the false
  // default shows the off button.
  Show(btnReduceMotionOn, on);
  Show(btnReduceMotionOff, !on);
}

void PreferencesManager::BtnLanguage(const std::string& language) {
  if (language == engine::translate::CurrentLanguage()) return;
  CommController::PlayButtonMusic();
  if (!Preferences::Set(kLanguageKey, language))
    engine::log::Warning("the language choice could not be written; it holds for this session");
  // Must precede the reload, since the scene is rebuilt in whichever language is current by then.
  engine::translate::UseLanguage(language);
  world().LoadScene(world().sceneName());
}

void PreferencesManager::BtnReduceMotionOffClick() {
  CommController::PlayButtonMusic();
  SetReduceMotion(false);
  InitView();
}

void PreferencesManager::BtnReduceMotionOnClick() {
  CommController::PlayButtonMusic();
  SetReduceMotion(true);
  InitView();
}

}  // namespace game
