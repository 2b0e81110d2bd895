// Every resource the game asks for exists in the staged store: the pictures
// and templates each scene builds, every template the run and the panels make
// from the tables, and every sound the audio service plays. A missing asset
// fails here, not in front of a player.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Comm/GlobalManager.h"
#include "game/Config/GameConfig.h"
#include "support/TempDataDir.h"

namespace {

// Runs the real content in a world and judges it mostly by its log: the constructor's sink keeps
// lines that say missing or malformed, and the test ends by expecting none. In between it loads
// scenes and makes templates, then runs frames so that what their objects ask for later is caught
// too. The sink and the current world are global, so the destructor resets both.
class ResourcePaths : public ::testing::Test {
 protected:
  ResourcePaths() : world(VENTALOFT_BUILD_DIR "/assets") {
    engine::log::SetSink([this](engine::log::Level, std::string_view line) {
      std::string l(line);
      // The match is on wording, so a log message that drops both words would no longer fail the
      // test.
      if (l.find("missing") != std::string::npos || l.find("malformed") != std::string::npos) {
        std::lock_guard lock(mutex);
        problems.push_back(l);
      }
    });
    engine::World::SetCurrent(&world);
    content::RegisterAll(world);
  }
  ~ResourcePaths() override {
    // The sink holds this, and the members are destroyed after this body, so it must go before
    // problems and mutex do.
    engine::log::SetSink(nullptr);
    engine::World::SetCurrent(nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1 / 60.0f);
  }
  std::vector<std::string> Problems() {
    std::lock_guard lock(mutex);
    return problems;
  }

  std::mutex mutex;
  std::vector<std::string> problems;
  // Declared before world, so it is set up first and still there while world is destroyed.
  test_support::TempDataDir data;
  engine::World world;
};

TEST_F(ResourcePaths, EverySceneAndTemplateFindsItsPicturesAndSounds) {
  for (auto& model : game::GameConfig::GetDeafultPlaneList()) game::CommController::AddPlane(*model);
  auto planes = game::CommController::GetPlaneList();
  // With an empty list the plane loop below would pass without loading GameScene at all.
  ASSERT_EQ(planes.size(), 4u);

  for (const char* scene : {"MenuScene", "AdSettingScene", "ReadyScene"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(world.HasScene(scene));
    world.LoadSceneNow(scene);
    Frames(30);
  }
  for (auto& plane : planes) {  // each plane's picture and template
    game::GlobalManager::instance().plane = plane;
    world.LoadSceneNow("ShengJiScene");
    Frames(5);
    // Set again because ShengJiScene ran with this global in between; GameScene then starts with
    // this plane whatever happened there.
    game::GlobalManager::instance().plane = plane;
    world.LoadSceneNow("GameScene");
    Frames(30);
  }

  std::vector<std::string> templates = {
      "Prefabs/Obj/Star",           "Prefabs/Obj/ShanDian",          "Prefabs/Obj/DiJi1",
      "Prefabs/Obj/DiJi2",          "Prefabs/Obj/DiJi3",             "Prefabs/Obj/Boom",
      "Prefabs/UI/GameScene/UIStar", "Prefabs/UI/GameScene/UIShanDian", "Prefabs/UI/GameScene/EndPanel",
      "Prefabs/UI/GameScene/PausePanel", "Prefabs/UI/ReadyScene/NewPanelPanel", "Prefabs/UI/Comm/GameTipPanel",
      "Prefabs/UI/Comm/ConfirmDialogPanel"};
  for (auto& m : game::GameConfig::GetChangJingList()) templates.push_back("Prefabs/ChangJing/" + *m.url);
  for (auto& name : game::GameConfig::XiuShiName) templates.push_back("Prefabs/XiuShi/" + name);
  for (auto& p : game::GameConfig::GetDeafultPlaneList()) {
    templates.push_back("Prefabs/Obj/" + *p->pname);
    EXPECT_NE(world.resources().LoadSprite("Images/Obj/" + *p->url), nullptr) << *p->url;
  }
  // Looked up after the plane loop, which leaves GameScene loaded; the UI templates are made under
  // this object.
  engine::GameObject* canvas = world.Find("GameSceneManager");
  for (const auto& path : templates) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(world.HasTemplate(path));
    // True only when the prefix stands at the very start: Prefabs/UI/Comm/GameTipPanel gives 0,
    // Prefabs/Obj/Star gives npos.
    bool ui = path.rfind("Prefabs/UI/", 0) == 0;
    engine::GameObject* o = world.Instantiate(path, ui ? canvas : nullptr);
    ASSERT_NE(o, nullptr);
  }
  Frames(30);

  for (const char* clip : {"button", "alert", "baozha", "shandian", "star", "zhuanxiang", "bgm", "gamewin", "gamelost"})
    EXPECT_NE(world.resources().LoadClip(std::string("Music/") + clip), nullptr) << clip;

  // Comparing whole lists makes a failure print the collected lines.
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

}  // namespace
