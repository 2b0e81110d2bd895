/*
 * Fills the message dialog's labels and closes it: InitView skips a label whose reference is
 * empty, and DestroySelf takes the same path as OK, click sound included.
 */
#include "game/CommWidget/GameTipManager.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"

namespace game {

void GameTipManager::InitView(const std::string& title, const std::string& content, engine::Color color) {
  if (auto* t = textDialogTitie.get()) t->text = title;
  if (auto* t = TextDialogContent.get()) {
    t->text = content;
    t->color = color;
  }
}

void GameTipManager::BtnOk() {
  CommController::PlayButtonMusic();
  world().Destroy(gameObject());
}

void GameTipManager::DestroySelf() { BtnOk(); }

}  // namespace game
