// The run's world templates: the player's four planes, the pickups, the three
// enemy kinds, the explosion, the decorations and the route's landmarks with
// their cars. Sizes are world units (80 canvas pixels each); the view of a run
// is 13.5 wide and 24 tall.
#include <map>
#include <string>
#include <vector>

#include "content/GameScenePieces.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "game/Config/GameConfig.h"
#include "game/Scene/MainGame/BoomManager.h"
#include "game/Scene/MainGame/CarManager.h"
#include "game/Scene/MainGame/ChangJingManager.h"
#include "game/Scene/MainGame/DiJiManager.h"
#include "game/Scene/MainGame/FeiJiManager.h"
#include "game/Scene/MainGame/ShanDianManager.h"
#include "game/Scene/MainGame/SpriteFrameAnimation.h"
#include "game/Scene/MainGame/StarManager.h"

namespace content::gamescene {

using engine::GameObject;
using engine::Vec2;
using engine::World;

engine::SpriteRenderer& AddSprite(World& w, GameObject& obj, const std::string& path, Vec2 size, int sortingOrder,
                                  Vec2 pivot) {
  auto& sr = obj.AddComponent<engine::SpriteRenderer>();
  sr.sprite = w.resources().LoadSprite(path);
  sr.size = size;
  sr.sortingOrder = sortingOrder;
  sr.pivot = pivot;
  return sr;
}

namespace {

// How far below the view a small object travels before it goes: past its own
// half height, so it never vanishes while still in sight.
constexpr float kSmallObjectTravel = 1.5f;

// The planes' pictures carry a dark outline in a margin of 6 around their
// 128 (player) and 112 (enemy) picture units, so they are drawn that much
// larger for the plane itself to keep its size: 1.5 and 1 world units.
constexpr float kPlaneSize = 1.5f * 140 / 128;
constexpr float kEnemySize = 1.0f * 124 / 112;

constexpr const char* kStarPicture = "Images/Obj/Star";
constexpr const char* kShanDianPicture = "Images/Obj/ShanDian";
constexpr const char* kBoomPicture = "Images/Obj/Boom";
constexpr int kEnemyModels = 3;
std::string EnemyName(int n) { return "DiJi" + std::to_string(n); }
std::string EnemyPicture(int n) { return "Images/Obj/" + EnemyName(n); }

// ---- the player's planes ----

struct PlaneLook {
  float flameX;  // the flames sit at (-flameX, flameY) and (flameX, flameY)
  float flameY;
};

// Where each model's exhausts are: the jets' tail nozzle, the twin-engine and
// the prop plane's engines behind the wings.
const PlaneLook kPlaneLooks[4] = {
    {0.09f, -0.88f},  // FeiJi1, pointed jet
    {0.41f, -0.31f},  // FeiJi2, twin engines
    {0.085f, -0.6f}, // FeiJi3, swallow jet
    {0.29f, -0.31f},  // FeiJi4, wing engines
};

GameObject& Flame(World& w, GameObject& plane, const std::string& name, Vec2 at) {
  GameObject& f = w.CreateObject(name, &plane);
  f.SetLocalPosition({at.x, at.y, 0});
  AddSprite(w, f, "Images/Obj/HuoYan", {0.28f, 0.56f}, kSortFlame);
  auto& anim = f.AddComponent<game::SpriteFrameAnimation>();
  anim.path = "Images/Obj/HuoYan";
  anim.frameTime = 0.08f;
  anim.loop = true;
  f.SetActive(false);  // shown only while the stick is deflected
  return f;
}

void RegisterPlane(World& world, int n) {
  const std::string name = "FeiJi" + std::to_string(n);
  const PlaneLook look = kPlaneLooks[n - 1];
  world.RegisterTemplate("Prefabs/Obj/" + name, [name, n, look](World& w, GameObject* parent) -> GameObject& {
    GameObject& o = w.CreateObject(name, parent);
    o.tag = "Player";
    const std::string picture = "Images/Obj/" + name + "/feiji" + std::to_string(n);
    AddSprite(w, o, picture, {kPlaneSize, kPlaneSize}, kSortPlayer);
    o.AddComponent<engine::Rigidbody2D>();
    auto& col = o.AddComponent<engine::CircleCollider2D>();
    col.radius = 0.55f;
    auto& ctl = o.AddComponent<game::FeiJiManager>();
    ctl.leftHuoYan = Flame(w, o, "leftHuoYan", {-look.flameX, look.flameY}).ref();
    ctl.rightHuoYan = Flame(w, o, "rightHuoYan", {look.flameX, look.flameY}).ref();
    return o;
  });
}

// ---- pickups and enemies ----

template <class Contact>
void RegisterPickup(World& world, const std::string& path, const std::string& name, const std::string& picture,
                    float size, float radius) {
  world.RegisterTemplate(path, [=](World& w, GameObject* parent) -> GameObject& {
    GameObject& o = w.CreateObject(name, parent);
    AddSprite(w, o, picture, {size, size}, kSortPickup);
    auto& cj = o.AddComponent<game::ChangJingManager>();
    cj.xiaoshijuli = kSmallObjectTravel;
    o.AddComponent<Contact>();
    auto& col = o.AddComponent<engine::CircleCollider2D>();
    col.isTrigger = true;
    col.radius = radius;
    return o;
  });
}

void RegisterBoom(World& world) {
  world.RegisterTemplate("Prefabs/Obj/Boom", [](World& w, GameObject* parent) -> GameObject& {
    GameObject& o = w.CreateObject("Boom", parent);
    AddSprite(w, o, kBoomPicture, {2.2f, 2.2f}, kSortBoom);
    auto& boom = o.AddComponent<game::BoomManager>();
    auto& anim = o.AddComponent<game::SpriteFrameAnimation>();
    anim.path = kBoomPicture;
    anim.frameTime = 0.07f;  // six frames: about 0.4 s
    anim.loop = false;
    engine::Ref<game::BoomManager> ref = boom.ref<game::BoomManager>();
    anim.onFinished = [ref] {
      if (auto* b = ref.get()) b->DestroySelf();
    };
    return o;
  });
}

void RegisterDecorations(World& world) {
  for (const std::string& name : game::GameConfig::XiuShiName) {
    world.RegisterTemplate("Prefabs/XiuShi/" + name, [name](World& w, GameObject* parent) -> GameObject& {
      GameObject& o = w.CreateObject(name, parent);
      AddSprite(w, o, "Images/XiuShi/" + name, {0, 0}, kSortDecoration);
      auto& cj = o.AddComponent<game::ChangJingManager>();
      cj.xiaoshijuli = kSmallObjectTravel;
      return o;
    });
  }
}

// ---- landmarks ----

// Lane centres of the landmarks with a road, in picture pixels up from the
// picture's bottom edge (the lane table of the landmark art, roads.txt).
const std::map<std::string, std::vector<float>> kLanes = {
    {"ZiXingChe", {105, 167}},
    {"HuoCheZhan", {372, 428}},
    {"XiaoQu", {46, 102}},
    {"ShangBan1", {482, 542, 602}},
    {"ShangBan2", {276, 332, 888, 944}},
    {"ShangBan3", {460, 516, 636, 692}},
};

// Cars on every other lane drive: they start left of the view at staggered
// places and drive right at one world unit per second. The lanes between hold
// one car standing in the traffic, away from the moving ones.
void AddCars(World& w, GameObject& landmark, const std::vector<float>& lanes) {
  int carIndex = 0;
  auto car = [&](float x, float y) -> GameObject& {
    GameObject& c = w.CreateObject("Car", &landmark);
    c.SetLocalPosition({x, y, 0});
    AddSprite(w, c, "Images/ChangJing/Car" + std::to_string(carIndex % 3 + 1), {1.2f, 0.6f}, kSortCar);
    ++carIndex;
    return c;
  };
  for (size_t lane = 0; lane < lanes.size(); ++lane) {
    const float y = lanes[lane] / 80.0f;
    const float shift = 1.7f * static_cast<float>(lane);
    if (lane % 2 == 0) {
      car(-9.0f + shift, y).AddComponent<game::CarManager>();
      car(-4.5f + shift, y).AddComponent<game::CarManager>();
    } else {
      car(2.5f - shift, y);
    }
  }
}

void RegisterLandmarks(World& world) {
  // One template per distinct landmark of the route; its height is its extent.
  std::map<std::string, float> extents;
  for (const game::ChangJingModel& m : game::GameConfig::GetChangJingList())
    if (m.url && !extents.count(*m.url)) extents[*m.url] = m.xiaoshijuli;
  for (const auto& [url, extent] : extents) {
    world.RegisterTemplate("Prefabs/ChangJing/" + url, [url = url, extent = extent](World& w, GameObject* parent) -> GameObject& {
      GameObject& o = w.CreateObject(url, parent);
      // Pivot at the bottom centre: created at y = 12, it reaches up by its extent.
      AddSprite(w, o, "Images/ChangJing/" + url, {13.5f, extent}, kSortLandmark, {0.5f, 0.0f});
      auto& cj = o.AddComponent<game::ChangJingManager>();
      cj.xiaoshijuli = extent;
      if (auto it = kLanes.find(url); it != kLanes.end()) AddCars(w, o, it->second);
      return o;
    });
  }
}

}  // namespace

void RegisterWorldTemplates(World& world) {
  for (int n = 1; n <= 4; ++n) RegisterPlane(world, n);
  RegisterPickup<game::StarManager>(world, "Prefabs/Obj/Star", "Star", kStarPicture, 0.9f, 0.5f);
  RegisterPickup<game::ShanDianManager>(world, "Prefabs/Obj/ShanDian", "ShanDian", kShanDianPicture, 1.0f, 0.5f);
  for (int n = 1; n <= kEnemyModels; ++n) {
    const std::string name = EnemyName(n);
    // One unit wide: a leader and its companions fly a unit apart, wing to wing.
    RegisterPickup<game::DiJiManager>(world, "Prefabs/Obj/" + name, name, EnemyPicture(n), kEnemySize, 0.42f);
  }
  RegisterBoom(world);
  RegisterDecorations(world);
  RegisterLandmarks(world);
}

void LoadRunPictures(World& world) {
  // Each picture is read for its size on first use: in the frame of the
  // first hit, the explosion's six took 3 ms.
  engine::Resources& r = world.resources();
  for (const char* path : {kStarPicture, kShanDianPicture, kBoomPicture}) r.LoadAllSprites(path);
  for (int n = 1; n <= kEnemyModels; ++n) r.LoadAllSprites(EnemyPicture(n));
}

}  // namespace content::gamescene
