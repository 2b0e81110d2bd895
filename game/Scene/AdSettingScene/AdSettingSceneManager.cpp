#include "game/Scene/AdSettingScene/AdSettingSceneManager.h"

#include <string>

#include "BuildSettings.h"
#include "engine/GameObject.h"
#include "engine/Translate.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Comm/CommManager.h"
#include "game/Comm/DataManager.h"
#include "game/Config/GameConfig.h"
#include "game/Example/Example.h"

namespace game {

namespace {

constexpr engine::Color kRed{1, 0, 0, 1};
constexpr const char* kTamper = engine::TrNoop("可能存在篡改游戏数据，导致游戏错乱！");

void Show(const engine::ObjectRef& r, bool on) {
  if (auto* o = r.get()) o->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (auto* p = t.get()) p->text = s;
}

// Read the settings file, change one switch, write it back.
void SaveSwitch(int SettingData::*field, int value) {
  auto s = DataManager::GetSettingData();
  (*s).*field = value;
  DataManager::SaveSettingData(*s);
}

}  // namespace

void AdSettingSceneManager::Start() { InitView(); }

void AdSettingSceneManager::InitView() {
  SetText(textBanBen, engine::Tr("应用版本：V ") + build_settings::kVersion);
  SetText(textAppName, engine::Tr("应用名称：") + build_settings::kProductName);
  std::optional<TAdLiBaoSetting> wallet = DataManager::GetAdLiBaoSettingData();
  SetText(textGuangGaoDian, wallet ? std::to_string(wallet->adlibaomodel.adcount) : "-");
  auto s = DataManager::GetSettingData();
  Show(btnYinXiaoOn, s->yinxiao == 1);
  Show(btnYinXiaoOff, s->yinxiao != 1);
  Show(btnBgMOn, s->bgm == 1);
  Show(btnBgMOff, s->bgm != 1);
  // No balance to show: say why, as the grant would.
  if (!wallet) CommManager::AddPrefabGameTipPanel(gameObject(), engine::Tr("游戏提示"), engine::Tr(kTamper), kRed);
}

void AdSettingSceneManager::BtnYinXiaoOffClick() {
  CommController::PlayButtonMusic();
  Show(btnYinXiaoOn, false);
  Show(btnYinXiaoOff, true);
  SaveSwitch(&SettingData::yinxiao, 0);
}

void AdSettingSceneManager::BtnYinXiaoOnClick() {
  CommController::PlayButtonMusic();
  Show(btnYinXiaoOn, true);
  Show(btnYinXiaoOff, false);
  SaveSwitch(&SettingData::yinxiao, 1);
}

void AdSettingSceneManager::BtnBgmOffClick() {
  CommController::PlayButtonMusic();
  Show(btnBgMOn, false);
  Show(btnBgMOff, true);
  SaveSwitch(&SettingData::bgm, 0);
}

void AdSettingSceneManager::BtnBgmoOnClick() {
  CommController::PlayButtonMusic();
  Show(btnBgMOn, true);
  Show(btnBgMOff, false);
  SaveSwitch(&SettingData::bgm, 1);
}

void AdSettingSceneManager::ChuShiHuaAd() {
  if (auto* ad = gameObject().GetComponent<Example>()) ad->ChuShiHua();
  SetText(textBtnAd, engine::Tr("正在广告初始化中  请稍后..."));
}

void AdSettingSceneManager::ChuShiHuaWanCheng() {
  SetText(textBtnAd, engine::Tr("点击播放广告"));
  Show(btnAdOff, false);
  Show(btnAdOn, true);
  CommManager::AddPrefabGameTipPanel(
      gameObject(), engine::Tr("游戏提示"),
      engine::Tr("初始化完成，可以点击播放！不过有些广告很恶心，先给您抱歉！因此建议：<br>1.禁用方向感应和安装权限。<br>2."
      "要下载软件的广告建议直接关闭。<br>3.不出名的跳转别乱点。"),
      kRed);
}

void AdSettingSceneManager::BtnWatchAd() {
  CommController::PlayButtonMusic();
  if (auto* ad = gameObject().GetComponent<Example>()) ad->GNAdDian();
}

void AdSettingSceneManager::WatchAdComplete() {
  std::optional<TAdLiBaoSetting> wallet = DataManager::GetAdLiBaoSettingData();
  if (!wallet) {
    CommManager::AddPrefabGameTipPanel(gameObject(), engine::Tr("游戏提示"), engine::Tr(kTamper), kRed);
    return;
  }
  wallet->adlibaomodel.adcount += 1;
  DataManager::SaveAdLiBaoSettingData(*wallet);
  InitView();
  CommManager::AddPrefabGameTipPanel(gameObject(), engine::Tr("游戏提示"), engine::Tr("广告点数 +1"), GameConfig::Cgreen);
}

void AdSettingSceneManager::AddAdCount() {
  CommController::PlayButtonMusic();
  if (std::optional<TAdLiBaoSetting> wallet = DataManager::GetAdLiBaoSettingData()) {
    wallet->adlibaomodel.adcount += 1;
    DataManager::SaveAdLiBaoSettingData(*wallet);
  }
  InitView();  // a refused wallet: adds nothing, and InitView says why
}

void AdSettingSceneManager::BtnBack() {
  CommController::PlayButtonMusic();
  world().LoadScene("MenuScene");
}

}  // namespace game
