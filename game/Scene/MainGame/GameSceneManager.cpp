#include "game/Scene/MainGame/GameSceneManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Comm/CommManager.h"
#include "game/Comm/FloatFormat.h"
#include "game/Comm/GlobalManager.h"
#include "game/Config/GameConfig.h"
#include "game/Scene/MainGame/ChangJingManager.h"
#include "game/Scene/MainGame/DiJiManager.h"
#include "game/Scene/MainGame/EndPanelManager.h"
#include "game/Scene/MainGame/RunHintManager.h"
#include "game/Scene/MainGame/ShanDianManager.h"
#include "game/Scene/MainGame/StarManager.h"

namespace game {

namespace {

constexpr const char* kEndPanel = "Prefabs/UI/GameScene/EndPanel";
constexpr const char* kPausePanel = "Prefabs/UI/GameScene/PausePanel";
constexpr int kWinDistance = 10000;
constexpr int kNoFurtherLandmark = 99999999;

// The run's copy of a plane figure, bounded: a hand-edited roster may hold
// NaN, infinity or absurd values, which would hang the scrolling or reach an
// undefined float-to-int cast. The stored record keeps what it holds.
float RunFigure(float v, float most) {
  if (std::isnan(v)) return 0;
  return std::clamp(v, 0.0f, most);
}

constexpr float kMostSpeed = 1000;        // world units per second
constexpr float kMostEnergy = 100000000;  // capacity and use per second

const ChangJingModel* FindEntry(const std::vector<ChangJingModel>& list, int id) {
  for (const ChangJingModel& m : list)
    if (m.id == id) return &m;
  return nullptr;
}

}  // namespace

engine::InstanceSlot<GameSceneManager> GameSceneManager::slot_;

GameSceneManager* GameSceneManager::instance() {
  GameSceneManager* g = slot_.get();
  return g && g->registered_ ? g : nullptr;
}

void GameSceneManager::Awake() {
  GameSceneManager* current = slot_.get();
  if (current && current != this && !current->gameObject().destroyed()) {
    // Another run controller is live: this one goes.
    world().Destroy(gameObject());
    return;
  }
  slot_.set(this);
  registered_ = true;
  random.Seed(world().NextSeed());
}

void GameSceneManager::OnDestroy() {
  if (slot_.get() == this) slot_.set(nullptr);
}

float GameSceneManager::RoundToHundredths(float v) {
  double d = static_cast<double>(v);
  // nearbyint under the default rounding mode rounds ties to even.
  return static_cast<float>(std::nearbyint(d * 100.0) / 100.0);
}

void GameSceneManager::Start() {
  if (!registered_) return;
  engine::Camera* cam = world().mainCamera();
  mainCamera = cam ? cam->ref<engine::Camera>() : engine::Ref<engine::Camera>();
  CommController::PlayBgmMusic();

  starcount = 0;
  changjingid = 1;
  dijicd = 8;
  hengfengcd = 20;
  ishengfengzhong = false;

  PlanePtr plane = GlobalManager::instance().plane;
  if (!plane) {
    // Entered without a plane chosen: nothing to fly, back to the hangar.
    isPause = true;
    world().LoadScene("ReadyScene");
    return;
  }
  planespeed = RunFigure(plane->speed, kMostSpeed);
  planeguaiwaispeed = RunFigure(plane->guaiwaispeed, kMostSpeed);
  planenenghao = RunFigure(plane->nenghao, kMostEnergy);
  planenenghaoguaiwai = RunFigure(plane->nenghaoguaiwai, kMostEnergy);
  planemaxnengliang = RunFigure(plane->maxnengliang, kMostEnergy);
  planecurrentnengliang = planemaxnengliang;

  engine::GameObject* feiji =
      CommManager::AddPrefabForObject("Prefabs/Obj/" + plane->pname.value_or(""), engine::Vec3{0, -3, 0});
  SelfFeiJi = feiji ? feiji->ref() : engine::ObjectRef{};
  if (feiji)
    if (auto* sr = feiji->GetComponent<engine::SpriteRenderer>())
      sr->color = GameConfig::GetColorByString(plane->colorstring);

  changjinglist = GameConfig::GetChangJingList();
  if (const ChangJingModel* first = FindEntry(changjinglist, 1)) nextChangJingiCheng = first->chuxianjuli;

  InitView();
  AddChuShiXiuShi();
  MakeEndPanel(*plane);
  // The sounds of the run's events are loaded now, not at their first play.
  for (const char* sound : {StarManager::kSound, ShanDianManager::kSound, DiJiManager::kSound})
    CommController::PrepareYinXiao(sound);
  RunHintManager::ShowIfFirstRun(*this);  // a first-time player's card, over the paused run
}

void GameSceneManager::Update(float dt) {
  if (!registered_) return;
  frameTime_ = dt;
  if (isPause) return;
  if (!isHasChangJing) AddXiuShi();
  AddStar();
  AddShanDian();
  AddRandomShanDian();
  AddDiJi();
  AddHengFeng();
  UpdataHengFeng();
  GengXinLiCheng();
  CheckIsEnd();
}

void GameSceneManager::GengXinLiCheng() {
  youhaojishi += frameTime_;
  if (youhaojishi >= 1) {
    youhaojishi = 0;  // the excess is dropped, not carried
    planecurrentnengliang = RoundToHundredths(planecurrentnengliang - planenenghao);
  }

  gamejishi += frameTime_;
  float product = gamejishi * planespeed;
  product = product * 8.0f;
  // Bounded figures keep this far below the int range for any playable time;
  // the clamp keeps the cast defined even so.
  planelicheng = static_cast<int>(std::clamp(product, 0.0f, 2000000000.0f));

  InitView();

  if (planelicheng < nextChangJingiCheng) return;
  const ChangJingModel* entry = FindEntry(changjinglist, changjingid);
  if (!entry) return;
  changjingid += 1;
  // Copy what is needed: the list stays put, but keep the entry's values plain.
  const float extent = entry->xiaoshijuli;
  const std::string url = entry->url.value_or("");
  engine::GameObject* landmark = CommManager::AddPrefabForObject("Prefabs/ChangJing/" + url, engine::Vec3{0, 12, 0});
  if (!landmark) return;
  if (auto* cj = landmark->GetComponent<ChangJingManager>()) {
    cj->isChangJing = true;
    cj->xiaoshijuli = extent;
    cj->speed = planespeed;
  }
  isHasChangJing = true;
  const ChangJingModel* next = FindEntry(changjinglist, changjingid);
  nextChangJingiCheng = next ? next->chuxianjuli : kNoFurtherLandmark;
}

void GameSceneManager::GengXinGuaiWanNengHao() {
  planecurrentnengliang = RoundToHundredths(planecurrentnengliang + planenenghaoguaiwai * -0.1f);
  InitView();
}

void GameSceneManager::InitView() {
  if (engine::Text* t = textLiCheng.get()) t->text = std::to_string(planelicheng);
  if (engine::Text* t = textDongNeng.get()) {
    ShownEnergy& shown = shownEnergy_;
    const bool same = shown.valid && std::bit_cast<uint32_t>(shown.energy) == std::bit_cast<uint32_t>(planecurrentnengliang) &&
                      std::bit_cast<uint32_t>(shown.cap) == std::bit_cast<uint32_t>(planemaxnengliang) && t->text == shown.text;
    if (!same) {
      t->text = FormatFloat(planecurrentnengliang) + " / " + FormatFloat(planemaxnengliang);
      shown = {true, planecurrentnengliang, planemaxnengliang, t->text};
    }
  }
  if (engine::Slider* s = sliderDongNeng.get()) {
    s->SetMaxValue(planemaxnengliang);
    s->SetValue(planecurrentnengliang);
  }
  if (engine::Text* t = textStarCount.get()) t->text = std::to_string(starcount);
  if (engine::Slider* s = sliderLiCheng.get()) s->SetValue(static_cast<float>(planelicheng));
}

void GameSceneManager::CheckIsEnd() {
  if (isEnd) return;
  if (!(planecurrentnengliang > 0)) {
    isPause = true;
    isEnd = true;
    OpenEndPanel();
    return;
  }
  if (planelicheng >= kWinDistance) {
    isPause = true;
    isEnd = true;
    engine::Ref<GameSceneManager> self = ref<GameSceneManager>();
    world().Invoke(*this, [self] {
      if (GameSceneManager* g = self.get()) g->YanShiEnd();
    }, 2.0f);
  }
}

void GameSceneManager::YanShiEnd() { OpenEndPanel(); }

void GameSceneManager::MakeEndPanel(const Plane& plane) {
  engine::GameObject* panel = CommManager::AddPrefabForUI(kEndPanel, gameObject());
  if (!panel) return;
  panel->SetActive(false);
  panel->AddComponent<engine::ReadyAhead>();
  if (auto* end = panel->GetComponent<EndPanelManager>()) end->ShowPlane(&plane);
  endPanel_ = panel->ref();
}

void GameSceneManager::OpenEndPanel() {
  engine::GameObject* panel = endPanel_.get();
  if (!panel) {
    CommManager::AddPrefabForUI(kEndPanel, gameObject());
    return;
  }
  panel->SetAsLastSibling();  // over everything the run made since
  panel->SetActive(true);
}

void GameSceneManager::BtnPause() {
  // Once the run has ended (the 2 s before the won panel included) nothing
  // may revive it; and an open pause panel needs no second one.
  if (isEnd || isPause) return;
  CommController::PlayButtonMusic();
  isPause = true;
  CommManager::AddPrefabForUI(kPausePanel, gameObject());
}

void GameSceneManager::PlayPenSheMuisc() { CommController::PlayPenShenHuoYanMusic(pensheSoundPlay.get()); }

void GameSceneManager::StopPenSheMuisc() { CommController::StopPenHuoBgmMusic(pensheSoundPlay.get()); }

}  // namespace game
