/*
 * Starts a run in a fixed, repeatable state and gives tests direct access to its controller, plane
 * and pilot. StartRun comes first: it fills gaps in the registered templates, seeds both random
 * generators, sets the chosen plane and settings, then loads the scene and runs one zero-length
 * frame. After that a test can silence the spawners, set the run time to reach a chosen distance,
 * and step the world with frame lengths of its own. The free helpers build the plain templates and
 * count or collect objects in the world.
 */
#pragma once
// A flight run for the tests: a fresh headless game (Harness) with a plane
// chosen and sound on, "GameScene" loaded and its start sequence run. When
// the scene data or one of the run's templates is not registered, a plain
// stand-in is registered under the same name, so the run's logic can be
// tested on its own; with the full scene data the tests drive the real scene.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "game/Comm/CommManager.h"
#include "game/Comm/CommMethod.h"
#include "game/Comm/GlobalManager.h"
#include "game/Config/GameConfig.h"
#include "game/Model/SettingData.h"
#include "game/Scene/MainGame/BoomManager.h"
#include "game/Scene/MainGame/ChangJingManager.h"
#include "game/Scene/MainGame/DiJiManager.h"
#include "game/Scene/MainGame/FeiJiManager.h"
#include "game/Scene/MainGame/GameSceneManager.h"
#include "game/Scene/MainGame/ShanDianManager.h"
#include "game/Scene/MainGame/StarManager.h"
#include "game/Scene/MainGame/UIShanDianManager.h"
#include "game/Scene/MainGame/UIStarManager.h"
#include "support/Harness.h"

namespace run_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;

inline GameObject& UiBox(World& w, const std::string& name, GameObject* parent, Vec2 at, Vec2 size = {200, 60}) {
  GameObject& o = w.CreateUiObject(name, parent, size);
  o.SetLocalPosition({at.x, at.y, 0});
  return o;
}

// Whatever is registered already wins and fn is dropped, so this has to run after the real content
// is registered. The Harness constructor has done that by the time StartRun gets here.
inline void RegisterIfMissing(World& w, const std::string& path, engine::TemplateFn fn) {
  if (!w.HasTemplate(path)) w.RegisterTemplate(path, std::move(fn));
}

// A scrolling world object with an optional contact behaviour and trigger.
template <class Contact>
GameObject& Faller(World& w, GameObject* parent, const std::string& name, float extent) {
  GameObject& o = w.CreateObject(name, parent);
  o.AddComponent<engine::SpriteRenderer>();
  o.AddComponent<game::ChangJingManager>().xiaoshijuli = extent;
  // Passing void as Contact makes plain scenery without behaviour or collider. The test must be
  // `if constexpr`, since AddComponent<void> would not compile.
  if constexpr (!std::is_same_v<Contact, void>) {
    o.AddComponent<Contact>();
    o.AddComponent<engine::CircleCollider2D>().radius = 0.4f;
  }
  return o;
}

// Stand-ins for whatever the scene data does not provide yet.
inline void RegisterStandIns(World& w) {
  // One template for each default model, numbered from 1 like leixing in DefaultPlane.
  for (int i = 1; i <= 4; ++i) {
    std::string name = "FeiJi" + std::to_string(i);
    // The name is captured by value because the template function runs long after this loop's
    // string is gone.
    RegisterIfMissing(w, "Prefabs/Obj/" + name, [name](World& w, GameObject* parent) -> GameObject& {
      GameObject& o = w.CreateObject(name, parent);
      o.tag = "Player";
      o.AddComponent<engine::SpriteRenderer>();
      o.AddComponent<engine::Rigidbody2D>();
      o.AddComponent<engine::CircleCollider2D>().radius = 0.5f;
      auto& f = o.AddComponent<game::FeiJiManager>();
      GameObject& l = w.CreateObject("leftHuoYan", &o);
      GameObject& r = w.CreateObject("rightHuoYan", &o);
      // Both children start hidden. The pilot's two fields are filled by hand below, as no scene
      // data does it for a template built in code.
      l.SetActive(false);
      r.SetActive(false);
      f.leftHuoYan = l.ref();
      f.rightHuoYan = r.ref();
      return o;
    });
  }
  RegisterIfMissing(w, "Prefabs/Obj/Star",
                    [](World& w, GameObject* p) -> GameObject& { return Faller<game::StarManager>(w, p, "Star", 2); });
  RegisterIfMissing(w, "Prefabs/Obj/ShanDian", [](World& w, GameObject* p) -> GameObject& {
    return Faller<game::ShanDianManager>(w, p, "ShanDian", 2);
  });
  for (int k = 1; k <= 3; ++k) {
    std::string name = "DiJi" + std::to_string(k);
    RegisterIfMissing(w, "Prefabs/Obj/" + name, [name](World& w, GameObject* p) -> GameObject& {
      return Faller<game::DiJiManager>(w, p, name, 2);
    });
  }
  RegisterIfMissing(w, "Prefabs/Obj/Boom", [](World& w, GameObject* p) -> GameObject& {
    GameObject& o = w.CreateObject("Boom", p);
    o.AddComponent<game::BoomManager>();
    return o;
  });
  for (const std::string& name : game::GameConfig::XiuShiName)
    RegisterIfMissing(w, "Prefabs/XiuShi/" + name,
                      [name](World& w, GameObject* p) -> GameObject& { return Faller<void>(w, p, name, 1); });
  // The url is optional. A model without one registers under the bare folder path, and a second
  // such model is then skipped as already present.
  for (const game::ChangJingModel& m : game::GameConfig::GetChangJingList()) {
    std::string url = m.url.value_or("");
    RegisterIfMissing(w, "Prefabs/ChangJing/" + url,
                      [url](World& w, GameObject* p) -> GameObject& { return Faller<void>(w, p, url, 0); });
  }
  RegisterIfMissing(w, "Prefabs/UI/GameScene/UIStar", [](World& w, GameObject* p) -> GameObject& {
    GameObject& o = w.CreateUiObject("UIStar", p, {60, 60});
    o.AddComponent<game::UIStarManager>();
    return o;
  });
  RegisterIfMissing(w, "Prefabs/UI/GameScene/UIShanDian", [](World& w, GameObject* p) -> GameObject& {
    GameObject& o = w.CreateUiObject("UIShanDian", p, {60, 60});
    o.AddComponent<game::UIShanDianManager>();
    return o;
  });
  // The panels are empty boxes: a test can see that one was opened, but finds no buttons or labels
  // in it.
  for (const char* panel : {"EndPanel", "PausePanel"}) {
    std::string name = panel;
    RegisterIfMissing(w, "Prefabs/UI/GameScene/" + name, [name](World& w, GameObject* p) -> GameObject& {
      return w.CreateUiObject(name, p, {engine::kCanvasWidth, engine::kCanvasHeight});
    });
  }
  // The scene is replaced as a whole or not at all; a registered "GameScene" is not checked for
  // missing controls.
  if (!w.HasScene("GameScene")) {
    w.RegisterScene("GameScene", [](World& w) {
      GameObject& cam = w.CreateObject("Main Camera");
      cam.SetLocalPosition({0, 0, -10});
      // Harness::Click fails on a target that no camera shows, so the plain scene needs a camera
      // too.
      cam.AddComponent<engine::Camera>();
      GameObject& canvas = w.CreateUiObject("GameCanvas", nullptr, {engine::kCanvasWidth, engine::kCanvasHeight});
      canvas.SetLocalPosition({engine::kCanvasWidth / 2, engine::kCanvasHeight / 2, 0});
      // The controller finds its labels and sliders through these fields, so a control added to
      // the run needs a box and an assignment here as well.
      auto& run = canvas.AddComponent<game::GameSceneManager>();
      run.textLiCheng = UiBox(w, "textLiCheng", &canvas, {0, 900}).AddComponent<engine::Text>().ref<engine::Text>();
      run.textDongNeng = UiBox(w, "textDongNeng", &canvas, {0, 820}).AddComponent<engine::Text>().ref<engine::Text>();
      run.textStarCount = UiBox(w, "textStarCount", &canvas, {300, 900}).AddComponent<engine::Text>().ref<engine::Text>();
      run.iconShanDian = UiBox(w, "iconShanDian", &canvas, {-300, 820}).ref();
      run.sliderDongNeng = UiBox(w, "sliderDongNeng", &canvas, {0, 760}).AddComponent<engine::Slider>().ref<engine::Slider>();
      auto& dist = UiBox(w, "sliderLiCheng", &canvas, {0, 700}).AddComponent<engine::Slider>();
      // The slider's range is the full run: pilot_trace counts a distance of 10000 or more as won.
      dist.SetMaxValue(10000);
      run.sliderLiCheng = dist.ref<engine::Slider>();
      GameObject& wind = UiBox(w, "hengfengPanel", &canvas, {0, 500}, {900, 200});
      run.hengfengPanel = wind.ref();
      run.textHengFeng = UiBox(w, "textHengFeng", &wind, {0, 0}).AddComponent<engine::Text>().ref<engine::Text>();
      run.sliderHengFeng = UiBox(w, "sliderHengFeng", &wind, {0, -60}).AddComponent<engine::Slider>().ref<engine::Slider>();
      // The wind panel starts hidden, together with the label and slider inside it; the refs taken
      // above stay set.
      wind.SetActive(false);
      run.pensheSoundPlay = canvas.AddComponent<engine::AudioSource>().ref<engine::AudioSource>();
      GameObject& stick = UiBox(w, "Variable Joystick", &canvas, {0, -700}, {300, 300});
      stick.AddComponent<engine::Joystick>();
    });
  }
}

// A copy of a default model, as the hangar would hand it over.
inline game::PlanePtr DefaultPlane(int leixing = 1) {
  // leixing counts from 1, so 1 picks index 0. Zero or a number past the list makes at() throw,
  // which fails the test instead of reading a wrong entry.
  game::PlanePtr p = game::GameConfig::GetDeafultPlaneList().at(leixing - 1);
  p->colorstring = game::GameConfig::white;
  return p;
}

inline int CountWith(const World& w, const std::function<bool(const GameObject&)>& pred) {
  int n = 0;
  w.ForEachObject([&](GameObject& o) {
    // Objects marked destroyed can still be visited, so they are left out here. Inactive ones are
    // not filtered and do count.
    if (!o.destroyed() && pred(o)) ++n;
  });
  return n;
}

template <class C>
std::vector<GameObject*> ObjectsWith(const World& w) {
  // The pointers own nothing: use them before running a frame that may destroy the objects.
  std::vector<GameObject*> out;
  w.ForEachObject([&](GameObject& o) {
    if (!o.destroyed() && o.GetComponent<C>()) out.push_back(&o);
  });
  return out;
}

// Base for tests of a flight run. The accessors below are usable only after StartRun has
// succeeded.
class RunTest : public ::testing::Test {
 protected:
  test_support::Harness h;

  World& world() { return h.world(); }
  game::GameSceneManager& run() {
    game::GameSceneManager* g = game::GameSceneManager::instance();
    // A function returning a reference cannot use ASSERT, so it throws; gtest reports the
    // exception as a failure of this test alone.
    if (!g) throw std::runtime_error("no run controller");
    return *g;
  }
  // Dereferenced without a check. StartRun asserts that the plane exists, but a test that lets it
  // be destroyed must not call this or pilot() afterwards.
  GameObject& plane() { return *run().SelfFeiJi.get(); }
  game::FeiJiManager& pilot() { return *plane().GetComponent<game::FeiJiManager>(); }

  // Plane chosen, sound on, "GameScene" loaded; a frame of length 0 runs the
  // start sequence and nothing else.
  void StartRun(game::PlanePtr p = DefaultPlane(), uint64_t seed = 7) {
    RegisterStandIns(world());
    // Both generators are seeded before the load so that random draws in the start sequence repeat
    // too. The same seed and plane then give the same run.
    world().Seed(seed);
    game::CommMethod::SeedRandom(seed);
    auto& g = game::GlobalManager::instance();
    // The plane and settings are globals, set before the load so that the start sequence finds
    // this test's values and not those of an earlier test.
    g.plane = std::move(p);
    g.settingData = std::make_shared<game::SettingData>();
    g.settingData->yinxiao = 1;
    g.settingData->bgm = 1;
    h.Load("GameScene");
    world().Frame(0);
    // A failed ASSERT leaves only StartRun, and the test body carries on; with no controller, its
    // first call to run() then throws.
    ASSERT_NE(game::GameSceneManager::instance(), nullptr);
    ASSERT_TRUE(run().SelfFeiJi);
  }

  // Keeps the spawners quiet, so that a test sees only what it makes.
  void QuietSpawners() {
    auto& r = run();
    // The signs differ between the timers, so keep each one as it is. As a float, 1e9 has
    // neighbours 64 apart, so adding or subtracting 1/60 s does not move it, and the timers stay
    // put however many frames a test runs.
    r.addxiushijishi = 1e9f;
    r.xingxingjishi = 1e9f;
    r.diji1jishi = 1e9f;
    r.xingxingsuijijishi = -1e9f;
    r.hengfengjishi = -1e9f;
    r.isEatShanDian = true;
  }

  // Frames of exactly dt seconds.
  void Frames(int n, float dt = 1.0f / 60) {
    // Goes straight to the world, unlike Harness::Frames, so dt can be any length, but h.drawn()
    // keeps the picture from the load.
    for (int i = 0; i < n; ++i) world().Frame(dt);
  }
  // One physics step and one frame of that length.
  void Step() { world().Frame(world().fixedDeltaTime); }

  // Run time that makes the next frame of dt show distance d.
  void SetRunTimeForDistance(int d, float dt = 1.0f / 60) {
    auto& r = run();
    // Solves distance = time * planespeed * 8 for the time, less the dt that the next frame adds.
    // The extra 0.5 aims at the middle of the unit, so rounding cannot show d - 1. With planespeed
    // 5 and d 100, 100.5 / 40 = 2.5125 s; after the next frame the product is 100.5, shown as 100.
    // planespeed must not be zero, nor change in that frame.
    r.gamejishi = (static_cast<float>(d) + 0.5f) / (r.planespeed * 8) - dt;
  }
};

}  // namespace run_test
