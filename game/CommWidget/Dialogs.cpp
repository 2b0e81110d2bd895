/*
 * Puts the player's messages into words and opens them through the two CommManager dialog helpers.
 * The fixed warnings all pass through ShowRed, so they share one title and one colour.
 * TellBuyProblem and TellRecoveredFiles sit on top of these: they decide whether there is anything
 * to tell, play the alert sound, and only then open the message.
 */
#include "game/CommWidget/Dialogs.h"

#include <filesystem>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Translate.h"
#include "game/Comm/CommController.h"
#include "game/Comm/CommManager.h"
#include "game/Comm/DataManager.h"
#include "game/CommWidget/ConfirmDialogManager.h"
#include "game/Config/GameConfig.h"

namespace game::dialogs {

namespace {
constexpr engine::Color kRed{1, 0, 0, 1};
}  // namespace

engine::GameObject* ShowTip(engine::GameObject& parent, const std::string& content) {
  return CommManager::AddPrefabGameTipPanel(parent, engine::Tr("游戏提示"), content, GameConfig::CBlueBlackFull);
}

engine::GameObject* ShowRed(engine::GameObject& parent, const std::string& content) {
  return CommManager::AddPrefabGameTipPanel(parent, engine::Tr("游戏提示"), content, kRed);
}

engine::GameObject* ShowTamper(engine::GameObject& parent) { return ShowRed(parent, engine::Tr("可能存在篡改游戏数据，导致游戏错乱！")); }

engine::GameObject* ShowWalletUnreadable(engine::GameObject& parent) {
  return ShowRed(parent, engine::Tr("星星和广告点的存档文件无法读取，请检查存档目录的权限！<br>本次未做任何更改。"));
}

engine::GameObject* ShowSaveFailed(engine::GameObject& parent) {
  return ShowRed(parent, engine::Tr("很抱歉，存档保存失败！<br>本次操作没有生效。<br>请检查磁盘空间和存档目录的权限。"));
}

void TellRecoveredFiles(engine::GameObject& parent) {
  std::vector<std::string> kept = DataManager::TakeRecoveredFiles();
  if (kept.empty()) return;
  std::string files;
  for (const std::string& path : kept) {
    std::error_code ec;
    std::filesystem::path whole = std::filesystem::absolute(path, ec);
    // On failure absolute gives back an empty path, so the stored path is shown instead.
    files += "<br>" + (ec ? path : whole.lexically_normal().string());
  }
  std::string text = engine::Tr("有存档文件无法读取，已原样另存为：{files}<br>游戏已用能读取的数据和默认数据继续。");
  // The names go in after translation, so the text looked up stays the same whatever the files
  // are; 7 is the length of "{files}". A translation that lacks the marker is shown without names.
  if (size_t at = text.find("{files}"); at != std::string::npos) text.replace(at, 7, files);
  CommController::PlayYinXiaoAlertMusic();
  ShowRed(parent, text);
}

bool TellBuyProblem(engine::GameObject& parent, BuyResult result) {
  switch (result) {
    case BuyResult::Tampered:
      CommController::PlayYinXiaoAlertMusic();
      ShowTamper(parent);
      return true;
    case BuyResult::Unreadable:
      CommController::PlayYinXiaoAlertMusic();
      ShowWalletUnreadable(parent);
      return true;
    case BuyResult::SaveFailed:
      CommController::PlayYinXiaoAlertMusic();
      ShowSaveFailed(parent);
      return true;
    // Named rather than covered by a default, so that a compiler checking enum switches can point
    // out a new result.
    case BuyResult::Done:
    case BuyResult::NotEnough:
      break;
  }
  return false;
}

engine::GameObject* AskYesNo(engine::GameObject& parent, const std::string& question, ConfirmBackEventHandler onYes) {
  engine::GameObject* dlg = CommManager::AddPrefabConfirmDialogPanel(parent);
  // Without a dialog onYes is dropped uncalled, so the action that the question guards does not
  // happen.
  if (!dlg) return nullptr;
  if (auto* c = dlg->GetComponent<ConfirmDialogManager>()) c->InitView(engine::Tr("游戏确认"), question, std::move(onYes), nullptr);
  return dlg;
}

}  // namespace game::dialogs
