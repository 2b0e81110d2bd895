#include "game/Scene/MainGame/PausePanelManager.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Scene/MainGame/GameSceneManager.h"

namespace game {

void PausePanelManager::BtnGoOn() {
  CommController::PlayButtonMusic();
  if (GameSceneManager* run = GameSceneManager::instance()) run->isPause = false;
  world().Destroy(gameObject());
}

void PausePanelManager::BtnAgain() {
  CommController::PlayButtonMusic();
  world().LoadScene("GameScene");
}

void PausePanelManager::BtnBack() {
  CommController::PlayButtonMusic();
  world().LoadScene("MenuScene");
}

}  // namespace game
