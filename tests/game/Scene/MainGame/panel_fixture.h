#pragma once
// A run in the real "GameScene" for the end and pause panel tests: a roster
// plane of the first model chosen in the hangar, a wallet with chosen
// balances, both sound switches on, and a way to end the run with chosen
// figures through the run controller's own end test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Audio.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Comm/DataManager.h"
#include "game/Comm/GlobalManager.h"
#include "game/Config/GameConfig.h"
#include "game/Scene/MainGame/GameSceneManager.h"
#include "support/Harness.h"

namespace panel_test {

inline const std::string kRosterFile = "tPlaenFor333.tq";
inline const std::string kWalletFile = "tAdLiBaoSettingFeiJiFor668.tq";

class RunFixture : public ::testing::Test {
 protected:
  void SetUp() override { game::GlobalManager::instance().settingData = game::DataManager::GetSettingData(); }

  // A plane of the first model with these distances, added to the roster and
  // chosen for the next run; returns its id.
  int ChoosePlane(float leijilicheng, float maxlicheng, const std::string& colour = "White") {
    game::PlanePtr p = game::GameConfig::GetDeafultPlaneList()[0];
    game::CommController::AddPlane(*p);
    p->leijilicheng = leijilicheng;
    p->maxlicheng = maxlicheng;
    p->colorstring = colour;
    game::CommController::SavePlane(*p);
    game::GlobalManager::instance().plane = game::CommController::GetPlane(p->id);
    return p->id;
  }

  void SetWallet(int adcount, int starcount) {
    auto w = game::DataManager::GetAdLiBaoSettingData();
    ASSERT_TRUE(w);
    w->adlibaomodel.adcount = adcount;
    w->adlibaomodel.starcount = starcount;
    ASSERT_TRUE(game::DataManager::SaveAdLiBaoSettingData(*w));
  }

  game::TAdLiBao Wallet() {
    auto w = game::DataManager::GetAdLiBaoSettingData();
    EXPECT_TRUE(w);
    return w ? w->adlibaomodel : game::TAdLiBao{};
  }

  game::GameSceneManager& Run() {
    game::GameSceneManager* run = game::GameSceneManager::instance();
    EXPECT_NE(run, nullptr);
    return *run;
  }

  void StartRun() {
    h.Load("GameScene");
    h.Frames(1);
    ASSERT_NE(game::GameSceneManager::instance(), nullptr);
  }

  // Brings the run to the distance `licheng` with `stars` collected in the next
  // frame, with `energy` left. The distance is recomputed from the run time
  // every frame, so the run time is set just short of that distance.
  void FlyTo(int licheng, int stars, float energy) {
    game::GameSceneManager& run = Run();
    run.gamejishi = (static_cast<float>(licheng) + 0.3f) / (run.planespeed * 8.0f);
    run.youhaojishi = 0;
    run.starcount = stars;
    run.planecurrentnengliang = energy;
    h.Frames(1);
    ASSERT_EQ(run.planelicheng, licheng);
  }

  // Ends the run like the game does: energy 0 opens the end panel at once; a
  // run that reaches 10000 with energy left opens it two seconds later.
  void EndRun(int licheng, int stars, bool outOfEnergy = true) {
    FlyTo(licheng, stars, outOfEnergy ? 0.0f : 50.0f);
    if (!outOfEnergy) h.Wait(2.1f);
    h.Frames(1);  // the panel's start books the run
    ASSERT_TRUE(h.Active("EndPanel")) << "the end panel did not open";
  }

  int CountOneShots(const std::string& clip) const {
    const auto& shots = const_cast<test_support::Harness&>(h).world().audio().oneShots();
    return static_cast<int>(std::count_if(shots.begin(), shots.end(), [&](const engine::OneShotRecord& r) {
      return r.clip == clip;
    }));
  }

  test_support::Harness h;
};

}  // namespace panel_test
