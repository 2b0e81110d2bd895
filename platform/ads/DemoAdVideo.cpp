/*
 * Plays the demonstration video as an overlay and reports its course to the ad's listeners. Open
 * builds the layout, looks up the parts by name and binds the controls; Start sends the shown
 * notices; Update then advances one clock, on which the animation, countdown, end, automatic close
 * and pretend download all depend. The state goes from Playing to Ended, by time or by skipping,
 * and from there to Closed. An ad disposed of meanwhile goes straight to Closed without a close
 * notice. Parts are held as references that may be empty, so they are tested before use.
 */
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

using engine::GameObject;

// Also sets the pace: Update adds half of this per second, so the pretend download takes two
// seconds of active time whatever the size.
constexpr long kDownloadBytes = 8 * 1024 * 1024;
constexpr const char* kDownloadFile = "demo_app.apk";
constexpr const char* kDownloadApp = "演示应用";

// Rounds up, so 4.2 and 5.0 both read 5, 0.3 reads 1, and 0 appears only when the time is used up.
// Negative values, from a frame that overshoots the end, count as 0.
std::string Seconds(float left) {
  return engine::Fill(engine::Tr("{0} 秒"), {std::to_string(static_cast<int>(std::ceil(std::max(0.0f, left))))});
}

// The layout, from the registered template; without one (a world that has
// not registered the game's content), a bare full-canvas root that still
// blocks the scene, plays, notifies and closes by itself or by Escape.
GameObject& Layout(engine::World& w) {
  if (GameObject* o = w.Instantiate(kAdVideoTemplate)) return *o;
  engine::log::Error(std::string("ads: no template ") + kAdVideoTemplate + ": the demo video shows a bare screen");
  GameObject& root = w.CreateUiObject("AdVideo", nullptr, {engine::kCanvasWidth, engine::kCanvasHeight});
  root.SetLocalPosition({engine::kCanvasWidth / 2, engine::kCanvasHeight / 2, 0});
  root.AddComponent<engine::Image>().color = {0, 0, 0, 1};
  return root;
}

// The `index`-th descendant named `name` of `parent`, depth first.
GameObject* Part(const GameObject& parent, const std::string& name, int index = 0) {
  for (GameObject* c : parent.children()) {
    // The index goes down only on a name match, because && stops at a different name. With two
    // sibling clouds and index 1, the first lowers it to 0 and the second is returned.
    if (c->name == name && index-- == 0) return c;
    if (GameObject* d = Part(*c, name, index)) return d;
  }
  return nullptr;
}

engine::ObjectRef RefOf(const GameObject* o) { return o ? o->ref() : engine::ObjectRef{}; }

// Binds a control of the layout to one of the video's handlers.
void Bind(const GameObject& root, const std::string& name, engine::Ref<DemoAdVideo> self, void (DemoAdVideo::*fn)()) {
  GameObject* o = Part(root, name);
  auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
  // A missing part or one without a button is passed over, so a reduced layout still plays.
  if (!b) return;
  // Holds a reference instead of a bare pointer, so a click that comes after the component is gone
  // does nothing.
  b->onClick = [self, fn] {
    if (auto* p = self.get()) (p->*fn)();
  };
}

}  // namespace

DemoAdVideo& DemoAdVideo::Open(engine::World& w, std::shared_ptr<detail::SimRewardVideoAd> ad) {
  engine::World::BuildScope scope(w);
  GameObject& root = Layout(w);
  // It owns the keys and the focus while it shows.
  if (!root.GetComponent<engine::Modal>()) root.AddComponent<engine::Modal>();
  auto& v = root.AddComponent<DemoAdVideo>();
  // Start, Update and the handlers use ad_ without a null test, so it must be set before any of
  // them runs, and Open needs a non-null ad.
  v.ad_ = std::move(ad);
  auto self = v.ref<DemoAdVideo>();

  if (GameObject* stage = Part(root, "Stage")) {
    v.cloudA_ = RefOf(Part(*stage, "Cloud", 0));
    v.cloudB_ = RefOf(Part(*stage, "Cloud", 1));
    for (int i = 0; i < 3; ++i) v.star_[i] = RefOf(Part(*stage, "Star", i));
    v.plane_ = RefOf(Part(*stage, "Plane"));
  }
  if (GameObject* count = Part(root, "textCountdown")) {
    v.countdown_ = count->GetRef<engine::Text>();
    // Written at once, so the label shows the full length (5 with the default settings) before the
    // first Update.
    if (auto* c = v.countdown_.get()) c->text = Seconds(v.ad_->settings().videoSeconds);
  }
  // Whether the control is visible at first is left to the layout; Update only switches it on
  // after skipAfter, and End switches it off.
  v.skip_ = RefOf(Part(root, "BtnSkip"));
  if (GameObject* bar = Part(root, "BtnAdBar"))
    if (GameObject* text = bar->FindChild("Text")) v.barText_ = text->GetRef<engine::Text>();
  v.endCard_ = RefOf(Part(root, "EndCard"));
  if (GameObject* end = Part(root, "textEndCard")) v.endText_ = end->GetRef<engine::Text>();
  Bind(root, "BtnSkip", self, &DemoAdVideo::BtnSkip);
  Bind(root, "BtnAdBar", self, &DemoAdVideo::BtnAdBar);
  Bind(root, "BtnClose", self, &DemoAdVideo::BtnClose);
  // The focus rests on the harmless bar while the video plays and goes to
  // close at its end. Skipping gives up the reward: Escape (B) does it, a
  // stray Return never does, so skip takes no focus.
  if (GameObject* b = Part(root, "BtnClose"))
    if (auto* button = b->GetComponent<engine::Button>()) button->defaultFocus = true;
  if (GameObject* b = Part(root, "BtnSkip"))
    if (auto* button = b->GetComponent<engine::Button>()) button->focusable = false;

  // Escape belongs to the video while it shows (skip, or close at the end),
  // not to the scene's back button beneath. Off the canvas: no pointer reaches it.
  GameObject& esc = w.CreateUiObject("EscapeKey", &root, {0, 0});
  engine::PlaceUi(esc, {0, 0}, {-50, -50}, {0, 0});
  auto& escButton = esc.AddComponent<engine::Button>();
  escButton.shortcutKey = "Escape";
  escButton.onClick = [self] {
    if (auto* p = self.get()) p->OnEscape();
  };
  return v;
}

void DemoAdVideo::Start() {
  engine::log::Info("ads: demo video " + std::to_string(ad_->serial()) + " shown");
  // Goes out before any other playback notice; the idle download notice below matches the initial
  // Idle state.
  ad_->Interaction([](IRewardAdInteractionListener& l) { l.OnAdShow(); });
  ad_->Event(1, "show");
  ad_->Download([](IAppDownloadListener& l) { l.OnIdle(); });
}

void DemoAdVideo::Update(float dt) {
  if (state_ == State::Closed) return;
  // Tested before the clock moves, so a disposed ad cannot reach its end or grant a reward in this
  // frame.
  if (ad_->disposed()) {
    // Released by the game while showing: gone without further notices.
    state_ = State::Closed;
    world().Destroy(gameObject());
    return;
  }
  // Keeps running after the end, because closeAt_ and installAt_ are times on this same clock.
  t_ += dt;
  const NetworkSettings& s = ad_->settings();
  if (state_ == State::Playing) {
    Animate();
    if (auto* c = countdown_.get()) c->text = Seconds(s.videoSeconds - t_);
    // Comes before the end test: if one long frame passes both limits, the control is switched on
    // and End hides it again. With the defaults it shows from 2 to 5 seconds.
    if (t_ >= s.skipAfter)
      if (auto* k = skip_.get(); k && !k->activeSelf()) k->SetActive(true);
    if (t_ >= s.videoSeconds) End(false);
  } else if (closeAt_ >= 0 && t_ >= closeAt_) {
    // Reached only with autoClose, since closeAt_ is otherwise -1. The return keeps download
    // notices from following the close.
    BtnClose();
    return;
  }

  // Independent of the playback state, so a download goes on behind the end card until the video
  // is closed.
  if (download_ == DownloadState::Active) {
    downloaded_ += dt * kDownloadBytes / 2.0;
    if (downloaded_ >= kDownloadBytes) {
      // Cuts off the overshoot of the last frame, so the total never exceeds the file size.
      downloaded_ = kDownloadBytes;
      download_ = DownloadState::Finished;
      // Installation follows 0.6 seconds later, and in a later Update at the earliest, so the
      // finished notice comes first.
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
  // Runs from 0 to 1 every 2.5 seconds and starts over. At 1.25 seconds f is 0.5, which puts the
  // plane at x = 0 and, before the sway, y = -40.
  float f = std::fmod(t_, period) / period;
  if (auto* p = plane_.get()) {
    p->SetLocalPosition({-380 + 760 * f, -300 + 520 * f + 40 * std::sin(t_ * 3), 0});
    p->SetLocalRotation(-8 * std::cos(t_ * 3));
  }
  auto drift = [&](engine::ObjectRef r, float speed, float y) {
    float x = std::fmod(t_ * speed + 650.0f, 1300.0f);
    // fmod keeps the sign of its first argument, so the cloud moving left needs this to wrap. At
    // 14 seconds and speed -50 the sum is -50, becomes 1250, and the cloud sits at x = 600, back
    // at the right.
    if (x < 0) x += 1300.0f;
    if (auto* c = r.get()) c->SetLocalPosition({x - 650.0f, y, 0});
  };
  drift(cloudA_, 70, 330);
  drift(cloudB_, -50, -40);
  for (int i = 0; i < 3; ++i)
    if (auto* s = star_[i].get()) {
      // Scales between 0.8 and 1.2; the 2 * i shifts each star's phase so they don't pulse
      // together.
      float k = 1 + 0.2f * std::sin(t_ * 4 + 2 * i);
      s->SetLocalScale({k, k, 1});
    }
}

// Common end of a full run and a skip. Both show the end card and may close automatically, but
// only a full run sends the completion, the reward and event 3, in that order.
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
    // The reward repeats the name and amount the game put into the slot.
    RewardExtraInfo extra{slot.rewardName, slot.rewardAmount};
    ad_->Interaction([](IRewardAdInteractionListener& l) { l.OnVideoComplete(); });
    ad_->Interaction([&](IRewardAdInteractionListener& l) { l.OnRewardArrived(true, 0, extra); });
    ad_->Event(3, "complete");
  }
  // Counted from the actual end, so a skip at 3 seconds closes at 3.5 with the default delay.
  if (ad_->settings().autoClose) closeAt_ = t_ + ad_->settings().autoCloseAfter;
}

void DemoAdVideo::BtnSkip() {
  if (state_ != State::Playing) return;
  engine::log::Info("ads: demo video " + std::to_string(ad_->serial()) + " skipped");
  // Sent before End, so listeners hear of the skip while the state is still Playing.
  ad_->Interaction([](IRewardAdInteractionListener& l) { l.OnVideoSkip(); });
  End(true);
}

void DemoAdVideo::BtnClose() {
  if (state_ != State::Ended) return;
  // Set before the notices, so a second press or a close from within a listener stops at the test
  // above and OnAdClose goes out once.
  state_ = State::Closed;
  engine::log::Info("ads: demo video " + std::to_string(ad_->serial()) + " closed");
  world().Destroy(gameObject());
  ad_->Interaction([](IRewardAdInteractionListener& l) { l.OnAdClose(); });
  ad_->Event(2, "close");
}

void DemoAdVideo::OnEscape() {
  // The visible skip control is the permission to skip, so Escape needs no time test of its own.
  // In a layout without that control it works only at the end.
  if (state_ == State::Ended)
    BtnClose();
  else if (auto* k = skip_.get(); k && k->activeSelf())
    BtnSkip();
}

void DemoAdVideo::BtnAdBar() {
  ad_->Interaction([](IRewardAdInteractionListener& l) { l.OnAdVideoBarClick(); });
  // Taken once for both notices: 0 at the first press, and the amount reached so far on pausing or
  // resuming.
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
    // The click was reported above, but a finished download is not started again.
    case DownloadState::Installed:
      break;
  }
}

}  // namespace platform_ads
