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

constexpr float kSpawnY = 12;
constexpr float kBottomY = -12;

float Grd(int min, int max) { return static_cast<float>(CommMethod::GenerateRandomDouble(min, max, 2)); }

// Creates a scrolling object and sets what every spawner sets on it.
ChangJingManager* Spawn(const std::string& path, engine::Vec3 at, float speed) {
  engine::GameObject* obj = CommManager::AddPrefabForObject(path, at);
  if (!obj) return nullptr;
  ChangJingManager* cj = obj->GetComponent<ChangJingManager>();
  if (!cj) return nullptr;
  cj->isChangJing = false;
  cj->speed = speed;
  return cj;
}

}  // namespace

void GameSceneManager::AddChuShiXiuShi() {
  for (int i = 1; i <= 11; ++i) {
    float x = Grd(-3, 3);
    const std::string& name = GameConfig::XiuShiName[random.Next(0, static_cast<int>(GameConfig::XiuShiName.size()))];
    Spawn("Prefabs/XiuShi/" + name, {x, static_cast<float>(i), 0}, planespeed);
  }
}

void GameSceneManager::AddXiuShi() {
  if (static_cast<float>(planelicheng) - addxiushijishi < 15) return;
  addxiushijishi = static_cast<float>(planelicheng);
  float x = Grd(-3, 3);
  const std::string& name = GameConfig::XiuShiName[random.Next(0, static_cast<int>(GameConfig::XiuShiName.size()))];
  Spawn("Prefabs/XiuShi/" + name, {x, kSpawnY, 0}, planespeed);
}

void GameSceneManager::AddStar() {
  if (static_cast<float>(planelicheng) - xingxingjishi < 20) return;
  xingxingjishi = static_cast<float>(planelicheng);
  Spawn("Prefabs/Obj/Star", {Grd(-3, 3), kSpawnY, 0}, planespeed);
}

void GameSceneManager::AddShanDian() {
  if (!(planecurrentnengliang < 25) || isEatShanDian) return;
  isEatShanDian = true;
  Spawn("Prefabs/Obj/ShanDian", {Grd(-3, 3), kSpawnY, 0}, 2 * planespeed);
}

void GameSceneManager::AddRandomShanDian() {
  xingxingsuijijishi += frameTime_;
  if (!(xingxingsuijijishi > 15)) return;
  xingxingsuijijishi = 0;
  if (random.Next(0, 100) >= 91) Spawn("Prefabs/Obj/ShanDian", {Grd(-3, 3), kSpawnY, 0}, 2 * planespeed);
}

void GameSceneManager::AddDiJi() {
  const int d = planelicheng;
  if (static_cast<float>(d) - diji1jishi < dijicd) return;
  diji1jishi = static_cast<float>(d);
  dijicd = std::max(static_cast<float>(d) * -0.01f + 100.0f, 29.0f);
  const int r = random.Next(0, 10000);
  if (r > d) {
    float x = Grd(-4, 4);
    float speed = 1.7f * planespeed;
    Spawn("Prefabs/Obj/DiJi1", {x, kSpawnY, 0}, speed);
    AddLianPaiFeiJi({x, kSpawnY}, 1, speed);
    return;
  }
  const int c = random.Next(0, 100);
  float x = Grd(-4, 4);
  if (c <= 50) {
    float speed = 3.5f * planespeed;
    if (ChangJingManager* cj = Spawn("Prefabs/Obj/DiJi3", {x, kSpawnY, 0}, speed)) {
      engine::Vec2 player = SelfFeiJi ? SelfFeiJi->position().xy() : engine::Vec2{0, -3};
      cj->lastPosition = CommMethod::CalculateVector2AtY({x, kSpawnY}, player, kBottomY);
    }
    AddLianPaiFeiJi({x, kSpawnY}, 3, speed);
  } else {
    float speed = 3.0f * planespeed;
    Spawn("Prefabs/Obj/DiJi2", {x, kSpawnY, 0}, speed);
    AddLianPaiFeiJi({x, kSpawnY}, 2, speed);
  }
}

void GameSceneManager::AddLianPaiFeiJi(engine::Vec2 fristV, int leixing, float speed) {
  const int d = planelicheng;
  const std::string path = "Prefabs/Obj/DiJi" + std::to_string(leixing);
  engine::Vec2 player = SelfFeiJi ? SelfFeiJi->position().xy() : engine::Vec2{0, -3};
  auto companion = [&](float offset) {
    engine::Vec2 at{fristV.x + offset, fristV.y};
    ChangJingManager* cj = Spawn(path, {at.x, at.y, 0}, speed);
    if (cj && leixing == 3)
      cj->lastPosition = CommMethod::CalculateVector2AtY(at, {player.x + offset, player.y}, kBottomY);
  };

  const int a = random.Next(0, 10000);
  if (a >= d) return;
  companion(fristV.x < 0 ? 1.0f : -1.0f);
  const int c = random.Next(0, 10000);
  if (c <= d) return;
  companion(fristV.x < 0 ? 2.0f : -2.0f);
}

void GameSceneManager::AddHengFeng() {
  if (ishengfengzhong) return;
  hengfengjishi += frameTime_;
  if (hengfengjishi < hengfengcd) return;
  hengfengjishi = 0;
  hengfengcd = Grd(14, 22);
  hengfengfengli = static_cast<float>(CommMethod::GenerateRandomDouble(8, 20, 2) * 0.1);
  hengfengchixu = Grd(3, 5);
  const int w = random.Next(0, 100);
  std::string arrow;
  if (w <= 50) {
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
  engine::Ref<GameSceneManager> self = ref<GameSceneManager>();
  world().Invoke(*this, [self] {
    if (GameSceneManager* g = self.get()) g->HengFengZhong();
  }, 2.0f);
}

void GameSceneManager::HengFengZhong() {
  if (engine::Text* t = textHengFeng.get()) t->gameObject().SetActive(false);
  if (engine::Slider* s = sliderHengFeng.get()) {
    s->gameObject().SetActive(true);
    s->SetDirection(hengfengfengxiang > 0 ? engine::FillDirection::RightToLeft : engine::FillDirection::LeftToRight);
    s->SetMaxValue(hengfengchixu);
    s->SetValue(hengfengchixu);
  }
  windLeft_ = hengfengchixu;
  ishengfengzhong = true;
}

void GameSceneManager::UpdataHengFeng() {
  if (!ishengfengzhong) return;
  float left;
  if (engine::Slider* s = sliderHengFeng.get()) {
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

void GameSceneManager::GetStar(engine::Vec2 worldV) {
  engine::Camera* cam = mainCamera.get();
  if (!cam) cam = world().mainCamera();
  engine::Vec3 s = cam ? cam->WorldToScreenPoint({worldV.x, worldV.y, 0}) : engine::Vec3{worldV.x, worldV.y, 0};
  engine::Vec3 t = textStarCount ? textStarCount->gameObject().position() : engine::Vec3{};
  engine::GameObject* icon = CommManager::AddPrefabForUI("Prefabs/UI/GameScene/UIStar", gameObject());
  if (!icon) return;
  icon->SetPosition(s);
  if (auto* m = icon->GetComponent<UIStarManager>()) m->toPosition = t;
}

void GameSceneManager::GetShanDian(engine::Vec2 worldV) {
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
