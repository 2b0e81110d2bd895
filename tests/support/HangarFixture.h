#pragma once
// A headless game for the hangar and upgrade tests, with sound effects on (so
// the click and alert sounds can be heard) and helpers that set up the
// roster and the wallet the way the game itself writes them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "game/Comm/CommController.h"
#include "game/Comm/DataManager.h"
#include "game/Comm/GlobalManager.h"
#include "game/Config/GameConfig.h"
#include "support/Harness.h"

namespace hangar_test {

inline constexpr const char* kRosterFile = "tPlaenFor333.tq";
inline constexpr const char* kWalletFile = "tAdLiBaoSettingFeiJiFor668.tq";
inline constexpr const char* kTamper = "可能存在篡改游戏数据，导致游戏错乱！";

class HangarTest : public ::testing::Test {
 protected:
  test_support::Harness h;

  HangarTest() { game::GlobalManager::instance().settingData = std::make_shared<game::SettingData>(); }

  // Adds a fresh default model the way the new-plane panel does, then lets
  // `edit` change the fields that saving a plane keeps. Returns its id.
  int AddPlane(int leixing, const std::function<void(game::Plane&)>& edit = {}) {
    game::PlanePtr model = game::GameConfig::GetDeafultPlaneList().at(leixing - 1);
    game::CommController::AddPlane(*model);
    if (edit) {
      edit(*model);
      game::CommController::SavePlane(*model);
    }
    return model->id;
  }
  static game::PlanePtr Stored(int id) { return game::CommController::GetPlane(id); }
  static size_t RosterSize() { return game::CommController::GetPlaneList().size(); }

  static void SetWallet(int adcount, int starcount) {
    game::TAdLiBaoSetting w;
    w.adlibaomodel.adcount = adcount;
    w.adlibaomodel.starcount = starcount;
    ASSERT_TRUE(game::DataManager::SaveAdLiBaoSettingData(w));
  }
  static game::TAdLiBao Wallet() {
    auto w = game::DataManager::GetAdLiBaoSettingData();
    EXPECT_TRUE(w.has_value()) << "the wallet fails its check";
    return w ? w->adlibaomodel : game::TAdLiBao{};
  }
  // A wallet whose digest no longer matches its content.
  void TamperWallet(int adcount, int starcount) {
    SetWallet(adcount, starcount);
    nlohmann::json j = nlohmann::json::parse(h.data().Read(kWalletFile));
    j["key"] = "0123456789abcdef";
    h.data().Write(kWalletFile, j.dump());
    ASSERT_FALSE(game::DataManager::GetAdLiBaoSettingData().has_value());
  }

  void OpenHangar() {
    h.Load("ReadyScene");
    h.Frames(1);
  }
  // The upgrade screen for a plane, entered as the hangar's upgrade button does.
  void OpenUpgrade(int id) {
    game::GlobalManager::instance().plane = Stored(id);
    h.Load("ShengJiScene");
    h.Frames(1);
  }

  // The one-shot sounds since the last call, as clip paths.
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (const auto& s : h.world().audio().TakeOneShots()) out.push_back(s.clip);
    return out;
  }

  // The content of the message dialog on top, or "" when none is open.
  std::string Tip() const {
    engine::GameObject* t = h.Find("GameTipPanel/TextDialogContent");
    return t ? t->GetComponent<engine::Text>()->text : "";
  }
  engine::Color TipColor() const { return h.Find("GameTipPanel/TextDialogContent")->GetComponent<engine::Text>()->color; }
  using Clips = std::vector<std::string>;

  // Closes the message dialog on top with its OK button.
  void CloseTip() {
    ASSERT_TRUE(h.Click("GameTipPanel/BtnOk"));
    h.Frames(1);
  }
  std::string Question() const {
    engine::GameObject* t = h.Find("ConfirmDialogPanel/TextDialogContent");
    return t ? t->GetComponent<engine::Text>()->text : "";
  }

  engine::Color RowColor(const std::string& target) const {
    engine::GameObject* row = h.Find(target);
    EXPECT_NE(row, nullptr) << target;
    return row ? row->GetComponent<engine::Image>()->color : engine::Color{};
  }
  // Number of active objects matching a target ("item", "NewPanelPanel/item").
  int Count(const std::string& target) const {
    int n = 0;
    while (h.Find(target + "#" + std::to_string(n))) ++n;
    return n;
  }
};

}  // namespace hangar_test
