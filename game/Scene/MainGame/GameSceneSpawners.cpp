// The run controller's spawners, the crosswind and the flying icons.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Translate.h"
#include "engine/World.h"
#include "game/Comm/CommManager.h"
#include "game/Comm/CommMethod.h"
#include "game/Comm/FloatFormat.h"
#include "game/Config/GameConfig.h"
#include "game/Scene/MainGame/ChangJingManager.h"
#include "game/Scene/MainGame/GameSceneManager.h"
#include "game/Scene/MainGame/UIShanDianManager.h"
#include "game/Scene/MainGame/UIStarManager.h"

namespace game {

namespace {

constexpr float kSpawnY = 12;   // where everything is created, above the view
constexpr float kBottomY = -12;  // the bottom of the view, where aimed enemies aim
constexpr int kInitialDecorations = 11;  // at heights 1 to 11 when the run starts
constexpr float kDecorationEvery = 15;   // distance between decorations
constexpr float kStarEvery = 20;         // distance between stars
constexpr float kLowEnergy = 25;         // below it the run makes a lightning
constexpr float kRandomBoltEvery = 15;   // seconds between random-lightning draws
constexpr int kRandomBoltFrom = 91;      // a draw of 0..99 at least this makes one (9 in 100)
constexpr float kBoltSpeed = 2;          // lightning falls at this times the plane's speed
// The gap to the next enemy group: start - distance x shrink, but at least `least`.
constexpr float kEnemyGapStart = 100.0f, kEnemyGapShrink = -0.01f, kEnemyGapLeast = 29.0f;
constexpr int kEnemyDraw = 10000;  // enemy kind and companions: draws of 0..9999 against the distance
constexpr int kAimedAtMost = 50;   // of 0..99: an aimed enemy (kind 3) up to this, kind 2 above
constexpr float kEnemySpeed1 = 1.7f, kEnemySpeed2 = 3.0f, kEnemySpeed3 = 3.5f;  // times the plane's speed
constexpr int kWindLeftAtMost = 50;  // of 0..99: the wind blows to the left up to this
constexpr float kWindWarning = 2.0f;  // seconds from the announcement to the wind

float Grd(int min, int max) { return static_cast<float>(CommMethod::GenerateRandomDouble(min, max, 2)); }

// Creates a scrolling object and sets what every spawner sets on it.
ChangJingManager* Spawn(const std::string& path, engine::Vec3 at, float speed) {
  engine::GameObject* obj = CommManager::AddPrefabForObject(path, at);
  if (!obj) return nullptr;
  ChangJingManager* cj = obj->GetComponent<ChangJingManager>();
  // Callers must test the result. An object whose template lacks a ChangJingManager stays in the
  // scene, but gets no speed from here.
  if (!cj) return nullptr;
  cj->isChangJing = false;
  cj->speed = speed;
  return cj;
}

}  // namespace

// Fills the view before the first frame, because AddXiuShi creates only at height 12 and its
// decorations still have to scroll down.
void GameSceneManager::AddChuShiXiuShi() {
  for (int i = 1; i <= kInitialDecorations; ++i) {
    float x = Grd(-3, 3);
    // The upper bound of Next is exclusive, so passing the size keeps the index in range; the name
    // list must not be empty.
    const std::string& name = GameConfig::XiuShiName[random.Next(0, static_cast<int>(GameConfig::XiuShiName.size()))];
    Spawn("Prefabs/XiuShi/" + name, {x, static_cast<float>(i), 0}, planespeed);
  }
}

void GameSceneManager::AddXiuShi() {
  if (static_cast<float>(planelicheng) - addxiushijishi < kDecorationEvery) return;
  // Stores the distance actually reached, not a multiple of 15: a decoration made at 17 puts the
  // next at 32 or later.
  addxiushijishi = static_cast<float>(planelicheng);
  float x = Grd(-3, 3);
  const std::string& name = GameConfig::XiuShiName[random.Next(0, static_cast<int>(GameConfig::XiuShiName.size()))];
  Spawn("Prefabs/XiuShi/" + name, {x, kSpawnY, 0}, planespeed);
}

void GameSceneManager::AddStar() {
  if (static_cast<float>(planelicheng) - xingxingjishi < kStarEvery) return;
  xingxingjishi = static_cast<float>(planelicheng);
  Spawn("Prefabs/Obj/Star", {Grd(-3, 3), kSpawnY, 0}, planespeed);
}

void GameSceneManager::AddShanDian() {
  // isEatShanDian is a latch that stops a new lightning on every frame of low energy. GetShanDian
  // releases it, also when the lightning picked up was a random one.
  if (!(planecurrentnengliang < kLowEnergy) || isEatShanDian) return;
  isEatShanDian = true;
  Spawn("Prefabs/Obj/ShanDian", {Grd(-3, 3), kSpawnY, 0}, kBoltSpeed * planespeed);
}

void GameSceneManager::AddRandomShanDian() {
  xingxingsuijijishi += frameTime_;
  if (!(xingxingsuijijishi > kRandomBoltEvery)) return;
  // Reset before the draw, so a failed draw also costs the full wait until the next one.
  xingxingsuijijishi = 0;
  if (random.Next(0, 100) >= kRandomBoltFrom)
    Spawn("Prefabs/Obj/ShanDian", {Grd(-3, 3), kSpawnY, 0}, kBoltSpeed * planespeed);
}

void GameSceneManager::AddDiJi() {
  const int d = planelicheng;
  if (static_cast<float>(d) - diji1jishi < dijicd) return;
  diji1jishi = static_cast<float>(d);
  // The gap shrinks as the run goes on: 90 at distance 1000, 50 at 5000, and from 7100 on it stays
  // at 29. The first group does not use this; it waits for the 8 set at the start.
  dijicd = std::max(static_cast<float>(d) * kEnemyGapShrink + kEnemyGapStart, kEnemyGapLeast);
  const int r = random.Next(0, kEnemyDraw);
  // Kind 1 gives way to the others with distance: at 2500 the draws 2501 to 9999 choose it, about
  // 75 in 100, and from 9999 on none can.
  if (r > d) {
    float x = Grd(-4, 4);
    float speed = kEnemySpeed1 * planespeed;
    Spawn("Prefabs/Obj/DiJi1", {x, kSpawnY, 0}, speed);
    AddLianPaiFeiJi({x, kSpawnY}, 1, speed);
    return;
  }
  const int c = random.Next(0, 100);
  float x = Grd(-4, 4);
  // Draws 0 to 50 count, so 51 in 100 of the remaining groups are aimed.
  if (c <= kAimedAtMost) {
    float speed = kEnemySpeed3 * planespeed;
    if (ChangJingManager* cj = Spawn("Prefabs/Obj/DiJi3", {x, kSpawnY, 0}, speed)) {
      // The aim is taken from where the player is at this moment. Without a plane it falls back to
      // (0, -3), the point where Start creates it.
      engine::Vec2 player = SelfFeiJi ? SelfFeiJi->position().xy() : engine::Vec2{0, -3};
      cj->lastPosition = CommMethod::CalculateVector2AtY({x, kSpawnY}, player, kBottomY);
    }
    AddLianPaiFeiJi({x, kSpawnY}, 3, speed);
  } else {
    float speed = kEnemySpeed2 * planespeed;
    Spawn("Prefabs/Obj/DiJi2", {x, kSpawnY, 0}, speed);
    AddLianPaiFeiJi({x, kSpawnY}, 2, speed);
  }
}

// Runs after the leader's spawn and takes its point, kind and speed, so the row falls level with
// it.
void GameSceneManager::AddLianPaiFeiJi(engine::Vec2 fristV, int leixing, float speed) {
  const int d = planelicheng;
  const std::string path = "Prefabs/Obj/DiJi" + std::to_string(leixing);
  engine::Vec2 player = SelfFeiJi ? SelfFeiJi->position().xy() : engine::Vec2{0, -3};
  auto companion = [&](float offset) {
    engine::Vec2 at{fristV.x + offset, fristV.y};
    ChangJingManager* cj = Spawn(path, {at.x, at.y, 0}, speed);
    // The same offset moves both the start and the aimed point, so companions fly parallel to the
    // leader. A leader at (2, 12) aiming at (0, -3) gets a companion from (1, 12) aiming at (-1,
    // -3).
    if (cj && leixing == 3)
      cj->lastPosition = CommMethod::CalculateVector2AtY(at, {player.x + offset, player.y}, kBottomY);
  };

  // The first companion grows likelier with distance. The second needs the first and a draw above
  // the distance, so it is commonest halfway: at 5000 about 50 in 100 groups get one companion or
  // more, and about 25 get two.
  const int a = random.Next(0, kEnemyDraw);
  if (a >= d) return;
  // Companions go toward the centre line, which keeps the row inside the leader's range: a leader
  // at -4 gets them at -3 and -2.
  companion(fristV.x < 0 ? 1.0f : -1.0f);
  const int c = random.Next(0, kEnemyDraw);
  if (c <= d) return;
  companion(fristV.x < 0 ? 2.0f : -2.0f);
}

void GameSceneManager::AddHengFeng() {
  // The cooldown stands still while the wind blows, but runs during the 2 s warning. The shortest
  // cooldown, 14 s, outlasts that warning, so two announcements cannot overlap.
  if (ishengfengzhong) return;
  hengfengjishi += frameTime_;
  if (hengfengjishi < hengfengcd) return;
  hengfengjishi = 0;
  hengfengcd = Grd(14, 22);
  // Drawn at ten times its size, which gives a force of 0.8 to 2.0. It is set at the announcement,
  // yet FeiJiManager applies it only once ishengfengzhong is true.
  hengfengfengli = static_cast<float>(CommMethod::GenerateRandomDouble(8, 20, 2) * 0.1);
  hengfengchixu = Grd(3, 5);
  const int w = random.Next(0, 100);
  std::string arrow;
  if (w <= kWindLeftAtMost) {
    hengfengfengxiang = -1;
    arrow = "<<<-";
  } else {
    hengfengfengxiang = 1;
    arrow = "->>>";
  }
  if (engine::GameObject* p = hengfengPanel.get()) p->SetActive(true);
  if (engine::Text* t = textHengFeng.get()) {
    t->gameObject().SetActive(true);
    t->text = engine::Fill(engine::Tr("注意：横风即将来袭，风力({0})，风向({1})，持续({2}秒)。"),
                           {FormatFloat(hengfengfengli), arrow, FormatFloat(hengfengchixu)});
  }
  if (engine::Slider* s = sliderHengFeng.get()) s->gameObject().SetActive(false);
  // The delayed call holds a reference and looks the controller up again, because the scene may be
  // left within the 2 s.
  engine::Ref<GameSceneManager> self = ref<GameSceneManager>();
  world().Invoke(*this, [self] {
    if (GameSceneManager* g = self.get()) g->HengFengZhong();
  }, kWindWarning);
}

void GameSceneManager::HengFengZhong() {
  if (engine::Text* t = textHengFeng.get()) t->gameObject().SetActive(false);
  if (engine::Slider* s = sliderHengFeng.get()) {
    s->gameObject().SetActive(true);
    s->SetDirection(hengfengfengxiang > 0 ? engine::FillDirection::RightToLeft : engine::FillDirection::LeftToRight);
    s->SetMaxValue(hengfengchixu);
    s->SetValue(hengfengchixu);
  }
  // Set even when a slider exists, so UpdataHengFeng has a time to count down if it finds none.
  windLeft_ = hengfengchixu;
  ishengfengzhong = true;
}

void GameSceneManager::UpdataHengFeng() {
  if (!ishengfengzhong) return;
  float left;
  if (engine::Slider* s = sliderHengFeng.get()) {
    // With a slider, its value is the wind's clock itself, not a copy of it; anything else that
    // sets that value changes how long the wind blows.
    s->SetValue(s->value() - frameTime_);
    left = s->value();
  } else {
    // No panel in this scene: count down on our own.
    windLeft_ -= frameTime_;
    left = windLeft_;
  }
  if (left <= 0) {
    ishengfengzhong = false;
    hengfengfengli = 0;
    hengfengchixu = 0;
    if (engine::GameObject* p = hengfengPanel.get()) p->SetActive(false);
  }
}

// Makes only the flying icon and leaves starcount alone. The target is read once here, so the icon
// flies to where the counter is now.
void GameSceneManager::GetStar(engine::Vec2 worldV) {
  engine::Camera* cam = mainCamera.get();
  if (!cam) cam = world().mainCamera();
  // The pickup is in world units but the icon lives on the canvas, hence the conversion; without a
  // camera the world figures are used as they are.
  engine::Vec3 s = cam ? cam->WorldToScreenPoint({worldV.x, worldV.y, 0}) : engine::Vec3{worldV.x, worldV.y, 0};
  engine::Vec3 t = textStarCount ? textStarCount->gameObject().position() : engine::Vec3{};
  engine::GameObject* icon = CommManager::AddPrefabForUI("Prefabs/UI/GameScene/UIStar", gameObject());
  if (!icon) return;
  icon->SetPosition(s);
  if (auto* m = icon->GetComponent<UIStarManager>()) m->toPosition = t;
}

void GameSceneManager::GetShanDian(engine::Vec2 worldV) {
  // Released before anything that can return early, so a missing icon cannot keep AddShanDian
  // blocked.
  isEatShanDian = false;
  engine::Camera* cam = mainCamera.get();
  if (!cam) cam = world().mainCamera();
  engine::Vec3 s = cam ? cam->WorldToScreenPoint({worldV.x, worldV.y, 0}) : engine::Vec3{worldV.x, worldV.y, 0};
  engine::Vec3 t = iconShanDian ? iconShanDian->position() : engine::Vec3{};
  engine::GameObject* icon = CommManager::AddPrefabForUI("Prefabs/UI/GameScene/UIShanDian", gameObject());
  if (!icon) return;
  icon->SetPosition(s);
  if (auto* m = icon->GetComponent<UIShanDianManager>()) m->toPosition = t;
}

}  // namespace game
