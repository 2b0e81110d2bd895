#include "game/Scene/MainGame/EndPanelManager.h"

#include <algorithm>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Translate.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Comm/CommManager.h"
#include "game/Comm/CommMethod.h"
#include "game/Comm/DataManager.h"
#include "game/Comm/FloatFormat.h"
#include "game/Comm/GlobalManager.h"
#include "game/CommWidget/ConfirmDialogManager.h"
#include "game/Config/GameConfig.h"
#include "game/Scene/MainGame/EndPanelFeedback.h"
#include "game/Scene/MainGame/GameSceneManager.h"

namespace game {

namespace {

constexpr float kMaxLiCheng = 100000000.0f;
constexpr int kMaxStars = 100000000;
constexpr float kWinLiCheng = 10000;

int AddStarsCapped(int have, int add) {
  long long sum = static_cast<long long>(have) + add;
  return static_cast<int>(std::min<long long>(sum, kMaxStars));
}

}  // namespace

const char* const EndPanelManager::kTamperMessage = engine::TrNoop("可能存在篡改游戏数据，导致游戏错乱！");

void EndPanelManager::Start() { InitView(); }

void EndPanelManager::InitView() {
  if (!booked_) Book();

  if (auto* t = textBenCiLiCheng.get()) t->text = std::to_string(runLiCheng_);
  if (auto* t = textAllLiCheng.get()) t->text = FormatFloat(allLiCheng_);
  if (auto* t = textStarCount.get()) t->text = std::to_string(runStars_);

  if (auto* img = icon.get()) {
    const Plane* p = shownPlane_.get();
    img->sprite = p && p->url ? CommMethod::LoadSpriteBySequenceFrame("Images/Obj/" + *p->url, 0) : nullptr;
    img->color = GameConfig::GetColorByString(p ? p->colorstring : std::nullopt);
    // An image without a sprite would draw as a filled box.
    img->gameObject().SetActive(img->sprite != nullptr);
  }

  // Won or lost by the distance alone.
  const bool won = static_cast<float>(runLiCheng_) >= kWinLiCheng;
  if (auto* o = winPanel.get()) o->SetActive(won);
  if (auto* o = lostPanel.get()) o->SetActive(!won);
  if (auto* moments = gameObject().GetComponent<EndPanelFeedback>()) moments->OnBooked(newBest_, walletStars_);
}

void EndPanelManager::Book() {
  booked_ = true;
  GameSceneManager* run = GameSceneManager::instance();
  runLiCheng_ = run ? run->planelicheng : 0;
  runStars_ = run ? run->starcount : 0;
  const float licheng = static_cast<float>(runLiCheng_);

  GlobalManager& global = GlobalManager::instance();
  PlanePtr runPlane = global.plane;  // the copy the run was started with
  PlanePtr plane = runPlane ? CommController::GetPlane(runPlane->id) : nullptr;
  if (plane) {
    plane->leijilicheng = std::min(plane->leijilicheng + licheng, kMaxLiCheng);
    newBest_ = plane->maxlicheng < licheng;
    if (plane->maxlicheng < licheng) plane->maxlicheng = licheng;
    CommController::SavePlane(*plane);
    global.plane = plane;
    shownPlane_ = plane;
  } else {
    // Edited away while the run was on: nothing is written to the roster and
    // the panel shows the run's own figures; the next run needs a new choice.
    planeMissing_ = true;
    global.plane = nullptr;
    if (runPlane) {
      shownPlane_ = std::make_shared<Plane>(*runPlane);
      shownPlane_->leijilicheng = std::min(shownPlane_->leijilicheng + licheng, kMaxLiCheng);
    }
  }
  allLiCheng_ = shownPlane_ ? shownPlane_->leijilicheng : licheng;

  std::optional<TAdLiBaoSetting> data = DataManager::GetAdLiBaoSettingData();
  if (data) {
    data->adlibaomodel.starcount = AddStarsCapped(data->adlibaomodel.starcount, runStars_);
    walletStars_ = data->adlibaomodel.starcount;
    DataManager::SaveAdLiBaoSettingData(*data);
  } else {
    // The wallet failed its check: its stars cannot be booked.
    walletRefused_ = true;
    ShowTamperMessage();
  }
}

void EndPanelManager::BtnFanBei() {
  CommController::PlayYinXiaoAlertMusic();
  if (!DataManager::GetAdLiBaoSettingData()) {
    // Nothing could be spent; say why instead of asking.
    ShowTamperMessage();
    return;
  }
  engine::GameObject* dialog = CommManager::AddPrefabConfirmDialogPanel(gameObject());
  if (!dialog) return;
  auto* confirm = dialog->GetComponent<ConfirmDialogManager>();
  if (!confirm) return;
  auto self = ref<EndPanelManager>();
  confirm->InitView(
      engine::Tr("游戏确认"), engine::Tr("使用一个广告点，可以将本局获得星星翻倍，请问您是否使用？"),
      [self](const std::string& result) {
        if (auto* p = self.get()) p->ConfirmBackEvent(result);
      },
      nullptr);
}

void EndPanelManager::ConfirmBackEvent(const std::string& /*result*/) {
  std::optional<TAdLiBaoSetting> data = DataManager::GetAdLiBaoSettingData();
  if (!data) {
    CommController::PlayYinXiaoAlertMusic();
    ShowTamperMessage();
    return;
  }
  if (data->adlibaomodel.adcount <= 0) {
    CommController::PlayYinXiaoAlertMusic();
    CommManager::AddPrefabGameTipPanel(gameObject(), engine::Tr("游戏提示"),
                                       engine::Tr("很抱歉，您的广告点数量不足，请到首页->设置及广告栏目中获取广告！<br>给您添麻烦拉！"),
                                       GameConfig::CBlueBlackFull);
    return;
  }
  CommController::PlayButtonMusic();
  GameSceneManager* run = GameSceneManager::instance();
  const int stars = run ? run->starcount : runStars_;
  data->adlibaomodel.adcount -= 1;
  const int before = data->adlibaomodel.starcount;
  data->adlibaomodel.starcount = AddStarsCapped(data->adlibaomodel.starcount, stars);
  const int after = data->adlibaomodel.starcount;  // the save leaves the record as stored
  DataManager::SaveAdLiBaoSettingData(*data);
  if (auto* moments = gameObject().GetComponent<EndPanelFeedback>()) moments->OnDoubled(after - before, after);
}

void EndPanelManager::BtnAgain() {
  CommController::PlayButtonMusic();
  // Without a plane there is nothing to fly: choose one in the hangar first.
  world().LoadScene(planeMissing_ || !GlobalManager::instance().plane ? "ReadyScene" : "GameScene");
}

void EndPanelManager::BtnBack() {
  CommController::PlayButtonMusic();
  world().LoadScene("MenuScene");
}

void EndPanelManager::ShowTamperMessage() {
  CommManager::AddPrefabGameTipPanel(gameObject(), engine::Tr("游戏提示"), engine::Tr(kTamperMessage), engine::Color{1, 0, 0, 1});
}

}  // namespace game
