#pragma once
// A headless game on a fresh data folder with the simulated ad network set to
// known timing, and the few readings the menu, settings and ad tests share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/Comm/DataManager.h"
#include "game/Example/Example.h"
#include "game/Scene/AdSettingScene/AdSettingSceneManager.h"
#include "platform/ads/AdNetwork.h"
#include "support/Harness.h"

namespace test_support {

class MenuAdsTest : public ::testing::Test {
 protected:
  MenuAdsTest() { Network({}); }
  ~MenuAdsTest() override { platform_ads::ConfigureNetwork({}); }

  // Replaces the network's behaviour; the video closes by itself unless told otherwise.
  static void Network(platform_ads::NetworkSettings s, bool autoClose = true) {
    s.autoClose = autoClose;
    platform_ads::ConfigureNetwork(s);
  }

  game::Example& example() { return *h.Find("GameCanvas")->GetComponent<game::Example>(); }
  game::AdSettingSceneManager& settings() {
    return *h.Find("GameCanvas")->GetComponent<game::AdSettingSceneManager>();
  }

  // The wallet's ad points as the file holds them; -1 when it is refused.
  static int AdPoints() {
    auto w = game::DataManager::GetAdLiBaoSettingData();
    return w ? w->adlibaomodel.adcount : -1;
  }
  void SetAdPoints(int n) {
    auto w = game::DataManager::GetAdLiBaoSettingData();
    ASSERT_TRUE(w);
    w->adlibaomodel.adcount = n;
    game::DataManager::SaveAdLiBaoSettingData(*w);
  }
  std::string SettingsFile() const { return h.data().Read("t" + game::DataManager::settingdataname + ".tq"); }
  std::string WalletFile() const { return h.data().Read("t" + game::DataManager::adlibaosettingdataname + ".tq"); }

  // One-shots of this clip since the harness started.
  size_t Heard(const std::string& clip = "Music/button") {
    size_t n = 0;
    for (const auto& s : h.audio().oneShots())
      if (s.clip == clip) ++n;
    return n;
  }

  // The open message dialogs, oldest first: content text and colour.
  struct Tip {
    std::string text;
    engine::Color color;
  };
  std::vector<Tip> Tips() {
    std::vector<Tip> out;
    h.world().ForEachObject([&](engine::GameObject& o) {
      if (o.name != "GameTipPanel" || o.destroyed() || !o.activeInHierarchy()) return;
      if (auto* c = o.FindDescendant("TextDialogContent"))
        if (auto* t = c->GetComponent<engine::Text>()) out.push_back({t->text, t->color});
    });
    return out;
  }
  void CloseTips() {
    while (h.Active("GameTipPanel/BtnOk")) h.Click("GameTipPanel/BtnOk");
  }

  // Opens the settings scene from the menu, as a player does.
  void OpenSettings() {
    h.Load("MenuScene");
    h.Frames(1);
    h.Click("BtnAdSetting");
    h.Frames(1);
  }
  // Starts the ad service and closes the ready message.
  void StartAds() {
    h.Click("btnAdOff");
    h.Wait(platform_ads::CurrentNetworkSettings().startDelay + 0.1f);
    ASSERT_TRUE(h.Active("btnAdOn"));
    CloseTips();
  }
  // Watches one video through (the network closes it by itself).
  void WatchOne() {
    auto s = platform_ads::CurrentNetworkSettings();
    h.Click("btnAdOn");
    h.Wait(0.5f + s.videoSeconds + s.autoCloseAfter + 0.2f);
  }

  Harness h;
};

inline constexpr engine::Color kRed{1, 0, 0, 1};

}  // namespace test_support
