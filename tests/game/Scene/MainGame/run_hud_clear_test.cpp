// The run's display leaves the playfield readable: over seeded runs flown by
// the autopilot (early and late on the route, through several crosswinds),
// no arriving enemy, star or lightning is covered by the display or the
// crosswind panel for more than a moment after it comes into view, and the
// player's plane never is. Rectangles as the scene dump gives them: the UI
// objects' canvas rectangles, the world objects' sprites through the camera.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "game/AutoPilot/AutoPilot.h"
#include "support/run_fixture.h"

namespace run_test {
namespace {

using engine::Rect;

// What the display puts over the playfield.
const char* const kDisplay[] = {"HudLiCheng", "HudStar", "BtnPause", "HudBar", "hengfengPanel", "Variable Joystick"};
// A moment: an object half in view at its spawn height is not yet "seen".
constexpr float kMoment = 0.25f;  // seconds
// Below the plane's lowest reach an object has passed it: it is leaving, not arriving.
constexpr float kPassedY = -8;

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The sprite's rectangle on the canvas (the box round it when turned).
Rect SpriteRect(const engine::Camera& cam, const GameObject& o) {
  auto* sr = o.GetComponent<engine::SpriteRenderer>();
  Vec2 size = sr ? sr->drawSize() : Vec2{1, 1};
  const float a = o.rotation() * 3.14159265f / 180;
  const float w = (size.x * std::fabs(std::cos(a)) + size.y * std::fabs(std::sin(a))) * cam.pixelsPerUnit();
  const float h = (size.x * std::fabs(std::sin(a)) + size.y * std::fabs(std::cos(a))) * cam.pixelsPerUnit();
  Vec3 c = cam.WorldToScreenPoint(o.position());
  return {c.x - w / 2, c.y - h / 2, w, h};
}

bool Arrival(const std::string& name) {
  return name == "Star" || name == "ShanDian" || name == "DiJi1" || name == "DiJi2" || name == "DiJi3";
}

struct Findings {
  std::map<std::string, int> arrivals;  // by kind, seen in view
  int windFrames = 0;                   // frames with the crosswind panel up
  std::vector<std::string> covered;
};

// Flies `seconds` with the autopilot and checks every frame.
void FlyAndLook(test_support::Harness& h, float seconds, Findings& found) {
  World& w = h.world();
  w.beforeFrame = game::AutoPilot::MakeHook();
  const Rect view{0, 0, engine::kCanvasWidth, engine::kCanvasHeight};
  std::map<GameObject*, float> inView;  // seconds in view, by object (fresh objects may reuse an address)
  std::map<GameObject*, uint64_t> born;
  const int frames = static_cast<int>(seconds * 60);
  for (int f = 0; f < frames; ++f) {
    w.Frame(1.0f / 60);
    auto* run = game::GameSceneManager::instance();
    engine::Camera* cam = w.mainCamera();
    ASSERT_TRUE(run && cam);
    if (run->isEnd) break;
    std::vector<std::pair<std::string, Rect>> display;
    for (const char* name : kDisplay) {
      GameObject* o = w.Find(name);
      if (o && o->activeInHierarchy() && o->rect()) display.push_back({name, o->rect()->canvasRect()});
      if (o && std::string(name) == "hengfengPanel" && o->activeInHierarchy()) ++found.windFrames;
    }
    if (GameObject* plane = run->SelfFeiJi.get()) {
      Rect pr = SpriteRect(*cam, *plane);
      for (auto& [name, r] : display)
        if (Overlap(pr, r))
          found.covered.push_back("the plane under " + name + " at frame " + std::to_string(f));
    }
    std::map<GameObject*, float> next;
    w.ForEachObject([&](GameObject& o) {
      if (o.destroyed() || !Arrival(o.name)) return;
      Rect r = SpriteRect(*cam, o);
      if (!Overlap(r, view)) return;
      float age = inView.count(&o) ? inView[&o] + 1.0f / 60 : 0;
      if (age == 0) ++found.arrivals[o.name];
      next[&o] = age;
      if (age <= kMoment || o.position().y < kPassedY) return;
      for (auto& [name, d] : display)
        if (Overlap(r, d))
          found.covered.push_back(o.name + " under " + name + " " + std::to_string(age) + " s after it came into view, at y " +
                                  std::to_string(o.position().y));
    });
    inView = std::move(next);
  }
}

void StartAt(test_support::Harness& h, uint64_t seed) {
  h.world().Seed(seed);
  game::CommMethod::SeedRandom(seed);
  auto& g = game::GlobalManager::instance();
  g.plane = DefaultPlane(4);
  g.plane->maxnengliang = 3000;  // so that the autopilot keeps flying
  h.Load("GameScene");
  h.world().Frame(0);
}

TEST(RunDisplay, LeavesArrivalsAndThePlaneInSight) {
  Findings found;
  for (uint64_t seed : {7u, 11u, 23u}) {
    test_support::Harness h;
    StartAt(h, seed);
    FlyAndLook(h, 70, found);  // three crosswinds or so
  }
  {
    // Late on the route: fast enemies in groups, aimed ones among them.
    test_support::Harness h;
    StartAt(h, 5);
    auto* run = game::GameSceneManager::instance();
    ASSERT_NE(run, nullptr);
    run->gamejishi = 7000 / (run->planespeed * 8);
    run->addxiushijishi = run->xingxingjishi = run->diji1jishi = 7000;
    run->changjingid = 30;
    FlyAndLook(h, 60, found);
  }
  for (auto& [kind, n] : found.arrivals) std::printf("%s: %d came into view\n", kind.c_str(), n);
  std::printf("crosswind panel up in %d frames\n", found.windFrames);
  for (const char* kind : {"Star", "DiJi1", "DiJi2", "DiJi3"}) EXPECT_GT(found.arrivals[kind], 3) << kind;
  EXPECT_GT(found.windFrames, 60 * 20);  // several announcements and winds were looked at
  EXPECT_TRUE(found.covered.empty()) << found.covered.size() << " times, the first: "
                                     << (found.covered.empty() ? "" : found.covered.front());
}

}  // namespace
}  // namespace run_test
