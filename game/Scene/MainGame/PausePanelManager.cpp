/*
 * Handlers for the panel's three buttons, each playing the click sound first: resuming clears the
 * pause flag and destroys the panel, while the other two only load a scene.
 */
#include "game/Scene/MainGame/PausePanelManager.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Scene/MainGame/GameSceneManager.h"

namespace game {

void PausePanelManager::BtnGoOn() {
  CommController::PlayButtonMusic();
  GameSceneManager* run = GameSceneManager::instance();
  if (run && !run->isEnd) run->isPause = false;  // an ended run stays ended
  // The panel goes even when there is no run to resume.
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
