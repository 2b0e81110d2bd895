/*
 * Fills the dialog's texts, keeps the two callbacks, and on a button press runs the matching one
 * before destroying the dialog's object. InitView has to run first, or the buttons merely close
 * the dialog.
 */
#include "game/CommWidget/ConfirmDialogManager.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"

namespace game {

void ConfirmDialogManager::InitView(const std::string& title, const std::string& content,
                                    ConfirmBackEventHandler dataCallBackEvent,
                                    ConfirmBackEventHandler dataCallBackNoEvent) {
  // An unset text reference is skipped.
  if (auto* t = textDialogTitie.get()) t->text = title;
  if (auto* t = TextDialogContent.get()) t->text = content;
  _dataCallBackEvent = std::move(dataCallBackEvent);
  _dataCallBackNoEvent = std::move(dataCallBackNoEvent);
}

void ConfirmDialogManager::BtnYes() {
  if (_dataCallBackEvent) {
    auto cb = _dataCallBackEvent;  // the callback may open a new dialog or load a scene
    cb("Yes");
  }
  CommController::PlayButtonMusic();
  world().Destroy(gameObject());
}

void ConfirmDialogManager::BtnNo() {
  if (_dataCallBackNoEvent) {
    // The copy keeps the running function alive should the callback replace the member.
    auto cb = _dataCallBackNoEvent;
    cb("No");
  }
  CommController::PlayButtonMusic();
  world().Destroy(gameObject());
}

void ConfirmDialogManager::DestroySelf() { world().Destroy(gameObject()); }

}  // namespace game
