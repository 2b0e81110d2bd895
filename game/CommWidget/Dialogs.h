#pragma once
// The game's few ways of talking to the player, each in one place, as thin
// functions over the two common dialogs (CommManager::AddPrefabGameTipPanel,
// CommManager::AddPrefabConfirmDialogPanel with ConfirmDialogManager::InitView).
// Every dialog is made under `parent`; each returns the dialog object, or
// nullptr when its template is missing. No sound: the callers play the click
// or the alert where their own order of feedback puts it.
#include <string>

#include "engine/Component.h"
#include "engine/ObjectRef.h"
#include "game/Comm/Spending.h"
#include "game/CommWidget/ConfirmHandler.h"

namespace engine {
class GameObject;
}

namespace game::dialogs {

// The message dialog "游戏提示" with `content` in the theme colour CBlueBlackFull.
engine::GameObject* ShowTip(engine::GameObject& parent, const std::string& content);

// The message dialog "游戏提示" with `content` in red (1, 0, 0, 1): the style of
// every warning about the player's data.
engine::GameObject* ShowRed(engine::GameObject& parent, const std::string& content);

// The red "可能存在篡改游戏数据，导致游戏错乱！": the wallet fails its seal.
engine::GameObject* ShowTamper(engine::GameObject& parent);
// The red message that the wallet file cannot be read at all (permission,
// not a regular file): an I/O problem, not tampering.
engine::GameObject* ShowWalletUnreadable(engine::GameObject& parent);
// The red message that a save could not be written and nothing was changed.
engine::GameObject* ShowSaveFailed(engine::GameObject& parent);

// Save files that were set aside since the last call (DataManager::
// TakeRecoveredFiles): one red message naming each file kept and where it is,
// so the player is told once, on the first screen that asks. Nothing when none.
void TellRecoveredFiles(engine::GameObject& parent);

// A purchase stopped by the wallet or the disk (Tampered, Unreadable,
// SaveFailed): the alert sound and the matching red message; true then.
// Done and NotEnough are the caller's to tell: false, nothing shown.
bool TellBuyProblem(engine::GameObject& parent, BuyResult result);

// The yes/no dialog "游戏确认" asking `question`; Yes calls `onYes` with "Yes",
// No only closes it.
engine::GameObject* AskYesNo(engine::GameObject& parent, const std::string& question, ConfirmBackEventHandler onYes);

// The same, with a handler of a component: called only while it lives.
template <typename T>
engine::GameObject* AskYesNo(T& owner, const std::string& question, void (T::*handler)(const std::string&)) {
  engine::Ref<T> self = owner.template ref<T>();
  return AskYesNo(owner.gameObject(), question, [self, handler](const std::string& result) {
    if (T* o = self.get()) (o->*handler)(result);
  });
}

}  // namespace game::dialogs
