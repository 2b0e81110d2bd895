#pragma once
// The simulated network's "video": a full-canvas overlay labelled "演示广告"
// with a few seconds of simple animation, a countdown, a skip control after a
// moment and a close control at the end. It plays on engine time and sends
// the video's notices (shown, played to the end, reward, skipped, closed, bar
// click, download states) to the listeners attached to the video.
//
// The layout is the game's template kAdVideoTemplate (the platform does not
// see the game's content; it asks the world for the registered path). The
// video finds its parts there by name: "AdVideo" (the root, where this
// component goes), under "Stage" two "Cloud", three "Star" and a "Plane" that
// it animates, the labels "textCountdown" and "textEndCard" (in "EndCard",
// shown at the end) and the controls "BtnSkip", "BtnAdBar" (caption "Text")
// and "BtnClose", whose actions it sets. A part that is missing is left out.
#include <memory>

#include "engine/Component.h"
#include "engine/ObjectRef.h"
#include "engine/Ui.h"

namespace engine {
class World;
}

namespace platform_ads {

inline constexpr const char* kAdVideoTemplate = "Prefabs/UI/Ads/AdVideo";

namespace detail {
class SimRewardVideoAd;
}

class DemoAdVideo : public engine::Component {
  ENGINE_COMPONENT(DemoAdVideo)
 public:
  // Builds the overlay over everything shown and starts playing.
  static DemoAdVideo& Open(engine::World& world, std::shared_ptr<detail::SimRewardVideoAd> ad);

  enum class State { Playing, Ended, Closed };
  enum class DownloadState { Idle, Active, Paused, Finished, Installed };

  State state() const { return state_; }
  bool skipped() const { return skipped_; }
  DownloadState downloadState() const { return download_; }
  float elapsed() const { return t_; }

  void BtnSkip();
  void BtnClose();
  void BtnAdBar();
  // Escape: skip once the skip control shows, close at the end, else nothing.
  void OnEscape();

  void Start() override;
  void Update(float dt) override;

 private:
  void End(bool skipped);
  void Animate();

  std::shared_ptr<detail::SimRewardVideoAd> ad_;
  State state_ = State::Playing;
  bool skipped_ = false;
  float t_ = 0;
  float closeAt_ = -1;
  DownloadState download_ = DownloadState::Idle;
  double downloaded_ = 0;
  float installAt_ = -1;

  engine::Ref<engine::Text> countdown_;
  engine::Ref<engine::Text> endText_;
  engine::Ref<engine::Text> barText_;
  engine::ObjectRef skip_, endCard_, plane_, cloudA_, cloudB_, star_[3];
};

}  // namespace platform_ads
