#include "game/Scene/MainGame/EndPanelManager.h"

#include <algorithm>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Comm/CommManager.h"
#include "game/Comm/CommMethod.h"
#include "game/Comm/DataManager.h"
#include "game/Comm/FloatFormat.h"
#include "game/Comm/GlobalManager.h"
#include "engine/Translate.h"
#include "game/Comm/Spending.h"
#include "game/CommWidget/Dialogs.h"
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

void EndPanelManager::Start() { InitView(); }

void EndPanelManager::InitView() {
  if (!booked_) Book();

  if (auto* t = textBenCiLiCheng.get()) t->text = std::to_string(runLiCheng_);
  if (auto* t = textAllLiCheng.get()) t->text = FormatFloat(allLiCheng_);
  // Stars that could not be booked are not shown as if they were.
  if (auto* t = textStarCount.get()) t->text = starsBooked_ ? std::to_string(runStars_) : "-";

  ShowPlane(shownPlane_.get());

  // Won or lost by the distance alone.
  const bool won = static_cast<float>(runLiCheng_) >= kWinLiCheng;
  if (auto* o = winPanel.get()) o->SetActive(won);
  if (auto* o = lostPanel.get()) o->SetActive(!won);
  if (auto* moments = gameObject().GetComponent<EndPanelFeedback>()) moments->OnBooked(newBest_, walletStars_);
}

void EndPanelManager::ShowPlane(const Plane* p) {
  engine::Image* img = icon.get();
  if (!img) return;
  img->sprite = p && p->url ? CommMethod::LoadSpriteBySequenceFrame("Images/Obj/" + *p->url, 0) : nullptr;
  img->color = GameConfig::GetColorByString(p ? p->colorstring : std::nullopt);
  // An image without a sprite would draw as a filled box.
  img->gameObject().SetActive(img->sprite != nullptr);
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
    Plane booked = *plane;
    booked.leijilicheng = std::min(booked.leijilicheng + licheng, kMaxLiCheng);
    if (booked.maxlicheng < licheng) booked.maxlicheng = licheng;
    if (CommController::SavePlane(booked)) {
      newBest_ = plane->maxlicheng < licheng;
      *plane = booked;
    } else {
      saveFailed_ = true;  // the plane keeps its stored figures, and the panel shows them
    }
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

  DataManager::WalletRead read = DataManager::ReadAdLiBaoSettingData();
  if (read.envelope) {
    const int before = read.envelope->adlibaomodel.starcount;
    read.envelope->adlibaomodel.starcount = AddStarsCapped(before, runStars_);
    const int after = read.envelope->adlibaomodel.starcount;  // the save leaves the record as stored
    starsBooked_ = DataManager::SaveAdLiBaoSettingData(*read.envelope);
    // The balance shown is the one the wallet holds.
    walletStars_ = starsBooked_ ? after : before;
    if (!starsBooked_) saveFailed_ = true;
  } else {
    // The wallet cannot be read or fails its check: its stars cannot be booked.
    walletRefused_ = true;
    starsBooked_ = false;
    TellWalletProblem(read.problem);
  }
  if (saveFailed_) {
    engine::log::Error("the end of the run could not be booked in full");
    dialogs::ShowRed(gameObject(),
                     engine::Tr("很抱歉，存档保存失败！<br>本局成绩没能完整记录。<br>请检查磁盘空间和存档目录的权限。"));
  }
}

void EndPanelManager::TellWalletProblem(DataManager::WalletProblem problem) {
  if (problem == DataManager::WalletProblem::Unreadable) {
    dialogs::ShowWalletUnreadable(gameObject());
  } else {
    dialogs::ShowTamper(gameObject());
  }
}

void EndPanelManager::BtnFanBei() {
  CommController::PlayYinXiaoAlertMusic();
  DataManager::WalletRead read = DataManager::ReadAdLiBaoSettingData();
  if (!read.envelope) {
    // Nothing could be spent; say why instead of asking.
    TellWalletProblem(read.problem);
    return;
  }
  if (!starsBooked_) {
    // Stars that were never booked cannot be doubled.
    dialogs::ShowSaveFailed(gameObject());
    return;
  }
  dialogs::AskYesNo(*this, engine::Tr("使用一个广告点，可以将本局获得星星翻倍，请问您是否使用？"), &EndPanelManager::ConfirmBackEvent);
}

void EndPanelManager::ConfirmBackEvent(const std::string& /*result*/) {
  // Exactly the stars the panel booked and shows, whatever the run's counter does later.
  Delivery none;
  Spending::Balances paid;
  BuyResult result = Spending::Buy({.adPoints = 1, .starsGained = runStars_}, none, &paid);
  if (result == BuyResult::NotEnough) {
    CommController::PlayYinXiaoAlertMusic();
    dialogs::ShowTip(gameObject(),
                     engine::Tr("很抱歉，您的广告点数量不足，请到首页->设置及广告栏目中获取广告！<br>给您添麻烦拉！"));
    return;
  }
  if (dialogs::TellBuyProblem(gameObject(), result)) return;
  CommController::PlayButtonMusic();
  if (auto* moments = gameObject().GetComponent<EndPanelFeedback>())
    moments->OnDoubled(paid.after.starcount - paid.before.starcount, paid.after.starcount);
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

}  // namespace game
