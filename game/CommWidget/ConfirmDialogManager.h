#pragma once
// The yes/no dialog: a title, a question and Yes and No buttons that report
// the choice to a callback. It removes itself when either is pressed.
#include <string>

#include "engine/Component.h"
#include "engine/ObjectRef.h"
#include "engine/Ui.h"
#include "game/CommWidget/ConfirmHandler.h"

namespace game {

class ConfirmDialogManager : public engine::Component {
  ENGINE_COMPONENT(ConfirmDialogManager)
 public:
  engine::Ref<engine::Text> textDialogTitie;  // the title ("Titie" as the game text spells it)
  engine::Ref<engine::Text> TextDialogContent;
  // Kept until the dialog is removed; either may be empty.
  ConfirmBackEventHandler _dataCallBackEvent;    // called with "Yes"; may be empty
  ConfirmBackEventHandler _dataCallBackNoEvent;  // called with "No"; may be empty

  void InitView(const std::string& title, const std::string& content, ConfirmBackEventHandler dataCallBackEvent,
                ConfirmBackEventHandler dataCallBackNoEvent);
  // Callback with "Yes", then click, then remove.
  void BtnYes();
  // Callback with "No", then click, then remove.
  void BtnNo();
  // Remove without callback or sound.
  void DestroySelf();
};

}  // namespace game
