#pragma once
// The settings scene's controller, on the scene's UI root "GameCanvas" beside
// the ad service `Example`. It shows the version, the product name and the ad
// point balance, holds the two sound switches (which write only the settings
// file; the menu loads them at its next start) and grants the ad points that
// completed rewarded videos earn.
#include "engine/Component.h"
#include "engine/ObjectRef.h"
#include "engine/Ui.h"
#include "game/Model/SettingData.h"

namespace game {

class AdSettingSceneManager : public engine::Component {
  ENGINE_COMPONENT(AdSettingSceneManager)
 public:
  engine::Ref<engine::Text> textBanBen;        // version line
  engine::Ref<engine::Text> textAppName;       // product name line
  engine::Ref<engine::Text> textGuangGaoDian;  // ad point balance
  engine::ObjectRef btnAdOn;                   // shown once the ad service is ready
  engine::ObjectRef btnAdOff;                  // shown before that
  engine::ObjectRef btnYinXiaoOn;   // "sound effects" switch, shown while on
  engine::ObjectRef btnYinXiaoOff;  // and while off
  engine::ObjectRef btnBgMOn;       // music switch, shown while on
  engine::ObjectRef btnBgMOff;      // and while off
  engine::Ref<engine::Text> textBtnAd;         // the waiting text, then the ready text

  void Start() override;

  // Reads the wallet and the settings file afresh and shows them. A wallet
  // that fails its check shows "-" and the tamper message.
  void InitView();

  void BtnYinXiaoOffClick();
  void BtnYinXiaoOnClick();
  void BtnBgmOffClick();
  void BtnBgmoOnClick();

  void ChuShiHuaAd();        // "initialise ad": starts the ad service
  void ChuShiHuaWanCheng();  // "initialisation complete": the service is ready
  void BtnWatchAd();
  void WatchAdComplete();
  void AddAdCount();  // one ad point into the wallet
  void BtnBack();

 private:
  // Saves one switch; when that fails, shows the switches as stored and says so.
  void SetSwitch(int SettingData::*field, int value);
};

}  // namespace game
