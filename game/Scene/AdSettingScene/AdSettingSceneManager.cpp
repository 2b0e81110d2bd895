/*
 * Fills the settings scene's labels, balance and switch buttons from the build settings, the
 * wallet and the settings file, then turns clicks into file writes. No balance or switch value is
 * kept here: each change reads the stored record, alters one value and writes it back, and a
 * failed write ends in a dialog. Ads run through the Example component on the same object, with
 * ChuShiHuaWanCheng and WatchAdComplete handling readiness and a finished video.
 */
#include "game/Scene/AdSettingScene/AdSettingSceneManager.h"

#include <string>

#include "BuildSettings.h"
#include "engine/GameObject.h"
#include "engine/Translate.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Comm/CommManager.h"
#include "game/Comm/DataManager.h"
#include "game/CommWidget/Dialogs.h"
#include "game/Config/GameConfig.h"
#include "game/Example/Example.h"

namespace game {

namespace {


// A reference that resolves to nothing is skipped, so a scene lacking one of these objects still
// runs.
void Show(const engine::ObjectRef& r, bool on) {
  if (auto* o = r.get()) o->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (auto* p = t.get()) p->text = s;
}

// Read the settings file, change one switch, write it back. False: not saved.
bool SaveSwitch(int SettingData::*field, int value) {
  // Reading first preserves the other switch: bgm = 0 over a stored {yinxiao 1, bgm 1} writes {1,
  // 0}.
  auto s = DataManager::GetSettingData();
  (*s).*field = value;
  return DataManager::SaveSettingData(*s);
}

// Every problem other than Unreadable gets the tamper message, including any value added to the
// enum later.
void TellWallet(engine::GameObject& parent, DataManager::WalletProblem problem) {
  if (problem == DataManager::WalletProblem::Unreadable) {
    dialogs::ShowWalletUnreadable(parent);
  } else {
    dialogs::ShowTamper(parent);
  }
}

}  // namespace

void AdSettingSceneManager::Start() {
  InitView();
  dialogs::TellRecoveredFiles(gameObject());
}

void AdSettingSceneManager::InitView() {
  SetText(textBanBen, std::string(engine::Tr("应用版本：V ")) + build_settings::kVersion);
  SetText(textAppName, std::string(engine::Tr("应用名称：")) + build_settings::kProductName);
  DataManager::WalletRead read = DataManager::ReadAdLiBaoSettingData();
  const std::optional<TAdLiBaoSetting>& wallet = read.envelope;
  // adlibaomodel holds a verified wallet only after a successful read, so a refused one shows "-"
  // rather than a misleading 0.
  SetText(textGuangGaoDian, wallet ? std::to_string(wallet->adlibaomodel.adcount) : "-");
  auto s = DataManager::GetSettingData();
  // Both buttons of a pair test against exactly 1, so just one of them is visible; a stored 2
  // shows as off.
  Show(btnYinXiaoOn, s->yinxiao == 1);
  Show(btnYinXiaoOff, s->yinxiao != 1);
  Show(btnBgMOn, s->bgm == 1);
  Show(btnBgMOff, s->bgm != 1);
  // No balance to show: say why, as the grant would.
  if (!wallet) TellWallet(gameObject(), read.problem);
}

void AdSettingSceneManager::SetSwitch(int SettingData::*field, int value) {
  // The click handlers have already flipped the buttons, so a successful save leaves nothing to
  // redraw.
  if (SaveSwitch(field, value)) return;
  // Not saved: the switch shows what the file still holds, and the player is told.
  auto s = DataManager::GetSettingData();
  Show(btnYinXiaoOn, s->yinxiao == 1);
  Show(btnYinXiaoOff, s->yinxiao != 1);
  Show(btnBgMOn, s->bgm == 1);
  Show(btnBgMOff, s->bgm != 1);
  dialogs::ShowSaveFailed(gameObject());
}

void AdSettingSceneManager::BtnYinXiaoOffClick() {
  CommController::PlayButtonMusic();
  // The flip comes before SetSwitch, which may have to undo it; flipping afterwards would hide the
  // stored state it restores.
  Show(btnYinXiaoOn, false);
  Show(btnYinXiaoOff, true);
  SetSwitch(&SettingData::yinxiao, 0);
}

void AdSettingSceneManager::BtnYinXiaoOnClick() {
  CommController::PlayButtonMusic();
  Show(btnYinXiaoOn, true);
  Show(btnYinXiaoOff, false);
  SetSwitch(&SettingData::yinxiao, 1);
}

void AdSettingSceneManager::BtnBgmOffClick() {
  CommController::PlayButtonMusic();
  Show(btnBgMOn, false);
  Show(btnBgMOff, true);
  SetSwitch(&SettingData::bgm, 0);
}

void AdSettingSceneManager::BtnBgmoOnClick() {
  CommController::PlayButtonMusic();
  Show(btnBgMOn, true);
  Show(btnBgMOff, false);
  SetSwitch(&SettingData::bgm, 1);
}

void AdSettingSceneManager::ChuShiHuaAd() {
  if (auto* ad = gameObject().GetComponent<Example>()) ad->ChuShiHua();
  SetText(textBtnAd, engine::Tr("正在广告初始化中  请稍后..."));
}

// Completes what ChuShiHuaAd began: the waiting text goes and btnAdOn takes the place of btnAdOff.
void AdSettingSceneManager::ChuShiHuaWanCheng() {
  SetText(textBtnAd, engine::Tr("点击播放广告"));
  Show(btnAdOff, false);
  Show(btnAdOn, true);
  dialogs::ShowRed(
      gameObject(),
      engine::Tr("初始化完成，可以点击播放！不过有些广告很恶心，先给您抱歉！因此建议：<br>1.禁用方向感应和安装权限。<br>2."
                 "要下载软件的广告建议直接关闭。<br>3.不出名的跳转别乱点。"));
}

void AdSettingSceneManager::BtnWatchAd() {
  CommController::PlayButtonMusic();
  if (auto* ad = gameObject().GetComponent<Example>()) ad->GNAdDian();
}

void AdSettingSceneManager::WatchAdComplete() {
  DataManager::WalletRead read = DataManager::ReadAdLiBaoSettingData();
  if (!read.envelope) {
    TellWallet(gameObject(), read.problem);
    return;
  }
  // The point goes onto the balance just read from the file, not the figure on screen: 4 stored
  // becomes 5.
  read.envelope->adlibaomodel.adcount += 1;
  if (!DataManager::SaveAdLiBaoSettingData(*read.envelope)) {
    dialogs::ShowSaveFailed(gameObject());
    return;
  }
  // Reached only after the write succeeded, so the tip never announces an unsaved point.
  InitView();
  CommManager::AddPrefabGameTipPanel(gameObject(), engine::Tr("游戏提示"), engine::Tr("广告点数 +1"), GameConfig::Cgreen);
}

// Unlike WatchAdComplete, this shows no tip and reaches InitView on every outcome, so after a
// failed save the label is redrawn from the wallet file.
void AdSettingSceneManager::AddAdCount() {
  CommController::PlayButtonMusic();
  if (std::optional<TAdLiBaoSetting> wallet = DataManager::GetAdLiBaoSettingData()) {
    wallet->adlibaomodel.adcount += 1;
    if (!DataManager::SaveAdLiBaoSettingData(*wallet)) dialogs::ShowSaveFailed(gameObject());
  }
  InitView();  // a refused wallet: adds nothing, and InitView says why
}

// Switch clicks write at once, so leaving has nothing to save.
void AdSettingSceneManager::BtnBack() {
  CommController::PlayButtonMusic();
  world().LoadScene("MenuScene");
}

}  // namespace game
