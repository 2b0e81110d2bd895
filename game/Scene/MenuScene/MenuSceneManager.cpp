#include "game/Scene/MenuScene/MenuSceneManager.h"

#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Comm/DataManager.h"
#include "game/CommWidget/Dialogs.h"
#include "game/Comm/GlobalManager.h"

namespace game {

void MenuSceneManager::Start() {
  // Order matters: the switches first, then the music stops whatever they say.
  GlobalManager::instance().settingData = DataManager::GetSettingData();
  CommController::PauseBgmMusic();
  dialogs::TellRecoveredFiles(gameObject());
}

void MenuSceneManager::BtnStart() {
  CommController::PlayButtonMusic();
  world().LoadScene("ReadyScene");
}

void MenuSceneManager::BtnAdSetting() {
  CommController::PlayButtonMusic();
  world().LoadScene("AdSettingScene");
}

}  // namespace game
