#include "platform/ads/DemoAdVideo.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Translate.h"
#include "engine/World.h"
#include "platform/ads/SimulatedAd.h"

namespace platform_ads {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The house colours, repeated here because the platform does not see content/.
constexpr Color kNight = Color::Bytes(16, 32, 46);
constexpr Color kSky = Color::Bytes(140, 203, 242);
constexpr Color kGrass = Color::Bytes(156, 203, 106);
constexpr Color kGold = Color::Bytes(246, 195, 67);
constexpr Color kTheme = Color::Bytes(77, 120, 156);
constexpr Color kThemeDeep = Color::Bytes(62, 102, 135);
constexpr Color kThemeLight = Color::Bytes(127, 166, 198);
constexpr Color kText = Color::Bytes(31, 52, 71);
constexpr Color kPaper = Color::Bytes(244, 248, 251);
constexpr Color kChip = Color::Bytes(31, 52, 71, 200);

constexpr long kDownloadBytes = 8 * 1024 * 1024;
constexpr const char* kDownloadFile = "demo_app.apk";
constexpr const char* kDownloadApp = "演示应用";

GameObject& Ui(engine::World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
  GameObject& o = w.CreateUiObject(name, &parent, size);
  engine::PlaceUi(o, anchor, offset, size);
  return o;
}

engine::Image& Fill(GameObject& o, Color c, float radius, bool blocks = false) {
  auto& img = o.AddComponent<engine::Image>();
  img.color = c;
  img.cornerRadius = radius;
  img.raycastTarget = blocks;
  return img;
}

engine::Text& Label(GameObject& o, const std::string& text, float size, Color c, bool bold) {
  auto& t = o.AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = size;
  t.minFontSize = std::min(size, 22.0f);  // shrinks to fit, as the game's labels do
  t.color = c;
  t.bold = bold;
  return t;
}

GameObject& Picture(engine::World& w, GameObject& parent, const std::string& name, const std::string& sprite,
                    Vec2 offset, Vec2 size) {
  GameObject& o = Ui(w, parent, name, {0.5f, 0.5f}, offset, size);
  auto& img = o.AddComponent<engine::Image>();
  img.sprite = w.resources().LoadSprite(sprite);
  img.raycastTarget = false;
  return o;
}

template <class Fn>
GameObject& Control(engine::World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset,
                    Vec2 size, Color fill, Color edge, const std::string& caption, Color text, Fn onClick) {
  GameObject& o = Ui(w, parent, name, anchor, offset, size);
  auto& img = Fill(o, fill, 24, true);
  img.outline = 4;
  img.outlineColor = edge;
  img.shadowOffset = 8;
  img.shadowAlpha = 0.22f;
  auto& b = o.AddComponent<engine::Button>();
  b.onClick = onClick;
  GameObject& label = Ui(w, o, "Text", {0.5f, 0.5f}, {0, 0}, {size.x - 24, size.y});
  Label(label, caption, 40, text, true);
  return o;
}

std::string Seconds(float left) {
  return engine::Fill(engine::Tr("{0} 秒"), {std::to_string(static_cast<int>(std::ceil(std::max(0.0f, left))))});
}

}  // namespace

DemoAdVideo& DemoAdVideo::Open(engine::World& w, std::shared_ptr<detail::SimRewardVideoAd> ad) {
  engine::World::BuildScope scope(w);
  GameObject& root = w.CreateUiObject("AdVideo", nullptr, {engine::kCanvasWidth, engine::kCanvasHeight});
  root.SetLocalPosition({engine::kCanvasWidth / 2, engine::kCanvasHeight / 2, 0});
  Fill(root, kNight, 0, true);  // blocks the scene beneath
  auto& v = root.AddComponent<DemoAdVideo>();
  v.ad_ = std::move(ad);
  auto self = v.ref<DemoAdVideo>();

  // The stage: a little sky with a plane climbing past clouds and stars.
  GameObject& stage = Ui(w, root, "Stage", {0.5f, 0.5f}, {0, 60}, {1000, 1300});
  Fill(stage, kSky, 32);
  GameObject& ground = Ui(w, stage, "Ground", {0.5f, 0}, {0, 130}, {1000, 260});
  Fill(ground, kGrass, 32);
  v.cloudA_ = Picture(w, stage, "Cloud", "Images/Menu/cloud1", {-250, 330}, {300, 162}).ref();
  v.cloudB_ = Picture(w, stage, "Cloud", "Images/Menu/cloud2", {260, -40}, {260, 140}).ref();
  for (int i = 0; i < 3; ++i)
    v.star_[i] = Picture(w, stage, "Star", "Images/UI/Icon/star", {-300.0f + 300 * i, 120.0f + 90 * (i % 2)}, {110, 110}).ref();
  v.plane_ = Picture(w, stage, "Plane", "Images/UI/Icon/plane", {-380, -300}, {220, 220}).ref();
  GameObject& head = Ui(w, stage, "Headline", {0.5f, 1}, {0, -110}, {900, 120});
  Label(head, engine::Tr("乘风而上，越飞越远"), 60, kText, true);
  GameObject& sub = Ui(w, stage, "Subline", {0.5f, 1}, {0, -200}, {900, 60});
  Label(sub, engine::Tr("看完这段动画，可以领取 1 个广告点数"), 40, kText, false);

  // The label that says what this is, always in view.
  GameObject& badge = Ui(w, root, "Badge", {0, 1}, {210, -95}, {340, 110});
  Fill(badge, kGold, 16);
  GameObject& badgeText = Ui(w, badge, "Text", {0.5f, 0.5f}, {0, 0}, {320, 110});
  Label(badgeText, engine::Tr("演示广告"), 56, kText, true);
  GameObject& note = Ui(w, root, "Note", {0.5f, 1}, {0, -200}, {1000, 50});
  Label(note, engine::Tr("游戏内置的演示动画，不是真实广告，也不联网"), 30, engine::kWhite, false);

  GameObject& count = Ui(w, root, "textCountdown", {1, 1}, {-330, -95}, {200, 100});
  Fill(count, kChip, 16);
  v.countdown_ = Label(count, Seconds(v.ad_->settings().videoSeconds), 46, engine::kWhite, true)
                     .ref<engine::Text>();

  GameObject& skip = Control(w, root, "BtnSkip", {1, 1}, {-120, -95}, {180, 100}, kPaper, kThemeLight, engine::Tr("跳过"), kText,
                             [self] {
                               if (auto* p = self.get()) p->BtnSkip();
                             });
  skip.SetActive(false);
  v.skip_ = skip.ref();

  GameObject& bar = Control(w, root, "BtnAdBar", {0.5f, 0}, {0, 160}, {940, 120}, kTheme, kThemeDeep,
                            engine::Tr("了解详情（演示，不会真的下载）"), engine::kWhite, [self] {
                              if (auto* p = self.get()) p->BtnAdBar();
                            });
  v.barText_ = bar.FindChild("Text")->GetRef<engine::Text>();

  GameObject& card = Ui(w, root, "EndCard", {0.5f, 0.5f}, {0, 60}, {860, 560});
  auto& cardImg = Fill(card, kPaper, 32, true);
  cardImg.outline = 4;
  cardImg.outlineColor = kThemeLight;
  cardImg.shadowOffset = 10;
  cardImg.shadowAlpha = 0.22f;
  GameObject& endText = Ui(w, card, "textEndCard", {0.5f, 1}, {0, -170}, {780, 240});
  v.endText_ = Label(endText, "", 60, kText, true).ref<engine::Text>();
  Control(w, card, "BtnClose", {0.5f, 0}, {0, 110}, {420, 120}, engine::kWhite, kThemeLight, engine::Tr("关闭"), kText, [self] {
    if (auto* p = self.get()) p->BtnClose();
  });
  card.SetActive(false);
  v.endCard_ = card.ref();

  // Escape belongs to the video while it shows (skip, or close at the end),
  // not to the scene's back button beneath. Off the canvas: no pointer reaches it.
  GameObject& esc = Ui(w, root, "EscapeKey", {0, 0}, {-50, -50}, {0, 0});
  auto& escButton = esc.AddComponent<engine::Button>();
  escButton.shortcutKey = "Escape";
  escButton.onClick = [self] {
    if (auto* p = self.get()) p->OnEscape();
  };
  return v;
}

void DemoAdVideo::Start() {
  engine::log::Info("ads: demo video " + std::to_string(ad_->serial()) + " shown");
  ad_->Interaction([](IRewardAdInteractionListener& l) { l.OnAdShow(); });
  ad_->Event(1, "show");
  ad_->Download([](IAppDownloadListener& l) { l.OnIdle(); });
}

void DemoAdVideo::Update(float dt) {
  if (state_ == State::Closed) return;
  if (ad_->disposed()) {
    // Released by the game while showing: gone without further notices.
    state_ = State::Closed;
    world().Destroy(gameObject());
    return;
  }
  t_ += dt;
  const NetworkSettings& s = ad_->settings();
  if (state_ == State::Playing) {
    Animate();
    if (auto* c = countdown_.get()) c->text = Seconds(s.videoSeconds - t_);
    if (t_ >= s.skipAfter)
      if (auto* k = skip_.get(); k && !k->activeSelf()) k->SetActive(true);
    if (t_ >= s.videoSeconds) End(false);
  } else if (closeAt_ >= 0 && t_ >= closeAt_) {
    BtnClose();
    return;
  }

  if (download_ == DownloadState::Active) {
    downloaded_ += dt * kDownloadBytes / 2.0;
    if (downloaded_ >= kDownloadBytes) {
      downloaded_ = kDownloadBytes;
      download_ = DownloadState::Finished;
      installAt_ = t_ + 0.6f;
      ad_->Download([](IAppDownloadListener& l) { l.OnDownloadFinished(kDownloadBytes, kDownloadFile, kDownloadApp); });
      if (auto* b = barText_.get()) b->text = engine::Tr("演示下载完成");
    } else if (auto* b = barText_.get()) {
      b->text = engine::Fill(engine::Tr("演示下载中 {0}%"), {std::to_string(static_cast<int>(100 * downloaded_ / kDownloadBytes))});
    }
  } else if (download_ == DownloadState::Finished && t_ >= installAt_) {
    download_ = DownloadState::Installed;
    ad_->Download([](IAppDownloadListener& l) { l.OnInstalled(kDownloadFile, kDownloadApp); });
    if (auto* b = barText_.get()) b->text = engine::Tr("演示安装完成（什么也没有安装）");
  }
}

void DemoAdVideo::Animate() {
  const float period = 2.5f;
  float f = std::fmod(t_, period) / period;
  if (auto* p = plane_.get()) {
    p->SetLocalPosition({-380 + 760 * f, -300 + 520 * f + 40 * std::sin(t_ * 3), 0});
    p->SetLocalRotation(-8 * std::cos(t_ * 3));
  }
  auto drift = [&](engine::ObjectRef r, float speed, float y) {
    float x = std::fmod(t_ * speed + 650.0f, 1300.0f);
    if (x < 0) x += 1300.0f;
    if (auto* c = r.get()) c->SetLocalPosition({x - 650.0f, y, 0});
  };
  drift(cloudA_, 70, 330);
  drift(cloudB_, -50, -40);
  for (int i = 0; i < 3; ++i)
    if (auto* s = star_[i].get()) {
      float k = 1 + 0.2f * std::sin(t_ * 4 + 2 * i);
      s->SetLocalScale({k, k, 1});
    }
}

void DemoAdVideo::End(bool skipped) {
  state_ = State::Ended;
  skipped_ = skipped;
  if (auto* k = skip_.get()) k->SetActive(false);
  if (auto* c = countdown_.get()) c->text = Seconds(0);
  if (auto* e = endText_.get()) e->text = skipped ? engine::Tr("已跳过<br>本次没有奖励") : engine::Tr("视频播放完毕<br>奖励已发放");
  if (auto* card = endCard_.get()) card->SetActive(true);
  if (!skipped) {
    engine::log::Info("ads: demo video " + std::to_string(ad_->serial()) + " played to the end");
    const AdSlot& slot = ad_->slot();
    RewardExtraInfo extra{slot.rewardName, slot.rewardAmount};
    ad_->Interaction([](IRewardAdInteractionListener& l) { l.OnVideoComplete(); });
    ad_->Interaction([&](IRewardAdInteractionListener& l) { l.OnRewardArrived(true, 0, extra); });
    ad_->Event(3, "complete");
  }
  if (ad_->settings().autoClose) closeAt_ = t_ + ad_->settings().autoCloseAfter;
}

void DemoAdVideo::BtnSkip() {
  if (state_ != State::Playing) return;
  engine::log::Info("ads: demo video " + std::to_string(ad_->serial()) + " skipped");
  ad_->Interaction([](IRewardAdInteractionListener& l) { l.OnVideoSkip(); });
  End(true);
}

void DemoAdVideo::BtnClose() {
  if (state_ != State::Ended) return;
  state_ = State::Closed;
  engine::log::Info("ads: demo video " + std::to_string(ad_->serial()) + " closed");
  world().Destroy(gameObject());
  ad_->Interaction([](IRewardAdInteractionListener& l) { l.OnAdClose(); });
  ad_->Event(2, "close");
}

void DemoAdVideo::OnEscape() {
  if (state_ == State::Ended)
    BtnClose();
  else if (auto* k = skip_.get(); k && k->activeSelf())
    BtnSkip();
}

void DemoAdVideo::BtnAdBar() {
  ad_->Interaction([](IRewardAdInteractionListener& l) { l.OnAdVideoBarClick(); });
  long cur = static_cast<long>(downloaded_);
  switch (download_) {
    case DownloadState::Idle:
    case DownloadState::Paused:
      download_ = DownloadState::Active;
      ad_->Download([&](IAppDownloadListener& l) { l.OnDownloadActive(kDownloadBytes, cur, kDownloadFile, kDownloadApp); });
      break;
    case DownloadState::Active:
      download_ = DownloadState::Paused;
      ad_->Download([&](IAppDownloadListener& l) { l.OnDownloadPaused(kDownloadBytes, cur, kDownloadFile, kDownloadApp); });
      if (auto* b = barText_.get()) b->text = engine::Tr("演示下载已暂停，点击继续");
      break;
    case DownloadState::Finished:
    case DownloadState::Installed:
      break;
  }
}

}  // namespace platform_ads
