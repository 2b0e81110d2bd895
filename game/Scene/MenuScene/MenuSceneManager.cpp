/*
 * Runs the menu: Start prepares the settings and the sound, and the button handlers play a sound
 * before they load another scene or open the quit question. Only a confirmed question reaches
 * world().Quit().
 */
#include "game/Scene/MenuScene/MenuSceneManager.h"

#include "engine/World.h"
#include "engine/Translate.h"
#include "game/Comm/CommController.h"
#include "game/Comm/CommManager.h"
#include "game/CommWidget/ConfirmDialogManager.h"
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

namespace game {

void MenuSceneManager::BtnQuit() {
  CommController::PlayYinXiaoAlertMusic();
  engine::GameObject* dlg = CommManager::AddPrefabConfirmDialogPanel(gameObject());
  if (!dlg) return;
  if (auto* c = dlg->GetComponent<ConfirmDialogManager>()) {
    // The dialog may outlive this component, so the callback looks it up at the time of the answer
    // and does nothing when it is gone.
    auto self = ref<MenuSceneManager>();
    c->InitView(engine::Tr("游戏确认"), engine::Tr("要退出游戏吗？"),
                [self](const std::string& result) {
                  if (auto* m = self.get()) m->ConfirmBackEventQuit(result);
                },
                nullptr);
  }
}

// The answer text is ignored: being called at all is the confirmation.
void MenuSceneManager::ConfirmBackEventQuit(const std::string&) { world().Quit(); }

}  // namespace game
