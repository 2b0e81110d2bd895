/*
 * Opens a one-time card over a paused run and, on its button, records it as seen and lets the run
 * continue.
 */
#include "game/Scene/MainGame/RunHintManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Comm/CommManager.h"
#include "game/Comm/Preferences.h"
#include "game/Scene/MainGame/GameSceneManager.h"

namespace game {

bool RunHintManager::enabled = false;

bool RunHintManager::ShowIfFirstRun(GameSceneManager& run) {
  if (!enabled || Preferences::GetBool(kSeenKey, false)) return false;
  // The card comes before the pause: if it cannot be created, the run is not left paused with no
  // button to resume it.
  if (!CommManager::AddPrefabForUI("Prefabs/UI/GameScene/RunHintPanel", run.gameObject())) return false;
  run.isPause = true;
  return true;
}

void RunHintManager::BtnOk() {
  CommController::PlayButtonMusic();
  // A failed save is only logged; the run resumes regardless.
  if (!Preferences::SetBool(kSeenKey, true))
    engine::log::Warning("cannot keep the first-run hint as seen in " + Preferences::FilePath());
  if (GameSceneManager* run = GameSceneManager::instance()) run->isPause = false;
  world().Destroy(gameObject());
}

}  // namespace game
