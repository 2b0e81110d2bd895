#pragma once
// The message dialog: a title, a content text in a chosen colour and one OK
// button. It removes itself when OK is pressed.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/Ui.h"

namespace game {

class GameTipManager : public engine::Component {
  ENGINE_COMPONENT(GameTipManager)
 public:
  engine::Ref<engine::Text> textDialogTitie;  // the title ("Titie" as the game text spells it)
  engine::Ref<engine::Text> TextDialogContent;

  // Title keeps the template's colour; the content takes `color`.
  void InitView(const std::string& title, const std::string& content, engine::Color color);
  // Click, then remove the dialog.
  void BtnOk();
  void DestroySelf();
};

}  // namespace game
