/*
 * Requests a rewarded video, plays it and turns the SDK's notices into changes of the Example
 * component. LoadReward empties rewardAd and sends the request; RewardVideoAdListener stores the
 * video that arrives, and ShowReward attaches the other listeners before playing it. Playback
 * notices set isComplete, which OnAdClose reads to decide on the grant before it disposes the
 * video. Notices reach the component through an Example::Handle. Status text and isComplete change
 * only on the main thread by way of OnMain, while rewardAd is atomic and may change on the thread
 * that delivers the notice.
 */
#include "game/Example/ExampleRewardAd.h"

#include <nlohmann/json.hpp>

#include "BuildSettings.h"
#include "engine/Log.h"
#include "engine/Translate.h"

namespace game {

namespace {

// The two mediation extras of the slot that the integration fixes.
constexpr const char* kServerRewardExtraKey = "mediation_server_reward_extra";
constexpr const char* kServerRewardExtraValue = "ventaloft_ad_point";
constexpr const char* kCustomDataKey = "adn_custom_data";
constexpr const char* kCustomDataValue = "ventaloft_rewarded_video";

void Log(const std::string& line) { engine::log::Info("ads: " + line); }

// Runs fn with the example when the notice runs on the main thread; notices
// that still arrive on another thread change nothing.
template <class Fn>
void OnMain(const Example::Handle& example, Fn&& fn) {
  if (!Example::OnMainThread()) {
    Log("notice arrived off the main thread; status left as it was");
    return;
  }
  // The result is ignored: once the component is gone there is no label left to update.
  example.With(fn);
}

// Takes the total first, in the order of the download notices, but writes the current count first:
// total 200 and current 50 give "50/200".
std::string Bytes(long total, long curr) { return std::to_string(curr) + "/" + std::to_string(total); }

}  // namespace

ads::AdSlot ExampleRewardAd::BuildRewardSlot() {
  // ordered_json keeps the order of insertion, so the text starts with two_stage_reward_type; the
  // plain json type would sort the keys and start with two_stage_advanced_reward.
  nlohmann::ordered_json twoStage;
  twoStage["two_stage_reward_type"] = "1";
  twoStage["two_stage_basic_reward"] = "888";
  twoStage["two_stage_basic_unit"] = "元";
  twoStage["two_stage_advanced_reward"] = "33333";
  twoStage["two_stage_advanced_unit"] = "元";
  ads::MediationAdSlot mediation = ads::MediationAdSlotBuilder()
                                       .SetExtraData(kServerRewardExtraKey, kServerRewardExtraValue)
                                       .SetExtraData(kCustomDataKey, kCustomDataValue)
                                       .SetExtraData("show_adn_load_error_detail", "1")
                                       .SetScenarioId("reward-m-scenarioId")
                                       .SetExtraObject("TwoStageInfo", twoStage.dump())
                                       .SetBidNotify(true)
                                       .SetUseSurfaceView(false)
                                       .Build();
  // The reward name is translated here, so it follows the language in use when the video is
  // requested. Name and amount only describe the reward to the SDK; the point itself is requested
  // through ShowWanCheng when the video closes.
  return ads::AdSlotBuilder()
      .SetCodeId(build_settings::kAdRewardSlotId)
      .SetUserID("174523")
      .SetOrientation(ads::Orientation::Vertical)
      .SetRewardName(engine::Tr("点数"))
      .SetRewardAmount(1)
      .SetMediaExtra("media_extra")
      .SetMediationAdSlot(std::move(mediation))
      .Build();
}

void ExampleRewardAd::LoadReward(Example& example, bool /*isM*/) {
  // Taking the old video and emptying the field is one atomic step, so a close notice on another
  // thread cannot dispose the same video as well. The empty field also tells the poll that the new
  // video has not arrived.
  if (auto old = example.rewardAd.exchange(nullptr)) old->Dispose();
  ads::AdSlot slot = BuildRewardSlot();
  Log("loading a rewarded video for slot " + slot.codeId);
  // The listener gets a handle, not a pointer, because the answer may come after the settings
  // scene has closed.
  ads::Sdk().CreateAdNative()->LoadRewardVideoAd(slot, std::make_shared<RewardVideoAdListener>(example.handle()),
                                                  true);
}

void ExampleRewardAd::ShowReward(Example& example) {
  // The local pointer keeps the video object alive through this call even if a notice empties
  // rewardAd meanwhile.
  std::shared_ptr<ads::RewardVideoAd> ad = example.rewardAd.load();
  // Reached without a video when the poll runs out of time, or when a show is asked for before any
  // load has succeeded.
  if (!ad) {
    engine::log::Error("ads: no rewarded video to show; load one first");
    example.SetInformation(engine::Tr("请先加载广告"));
    return;
  }
  Example::Handle h = example.handle();
  // The listeners are attached before playback starts, so that the first notices already have a
  // receiver.
  ad->SetRewardAdInteractionListener(std::make_shared<RewardAdInteractionListener>(h), true);
  ad->SetDownloadListener(std::make_shared<AppDownloadListener>(h), true);
  ad->SetAdInteractionListener(std::make_shared<AdInteractionListener>(), true);
  Log("showing the rewarded video");
  ad->ShowRewardVideoAd();
}

void ExampleRewardAd::LogMediationInfo(Example& example) {
  std::shared_ptr<ads::RewardVideoAd> ad = example.rewardAd.load();
  // The video is read back from rewardAd, which a close notice or a new load may have emptied by
  // now.
  if (!ad) return;
  ads::MediationManagerInfo m = ad->GetMediationManager();
  Log("shown price " + m.showEcpm.ToString());
  for (const auto& e : m.bestEcpm) Log("best price " + e.ToString());
  for (const auto& e : m.multiBiddingEcpm) Log("multi-bidding price " + e.ToString());
  for (const auto& e : m.cacheList) Log("cached ad " + e.ToString());
  for (const auto& e : m.adLoadInfo) Log("load information " + e.ToString());
}

// ---- load notices ----

void ExampleRewardAd::RewardVideoAdListener::OnError(int code, const std::string& message) {
  engine::log::Error("ads: rewarded video load error " + std::to_string(code) + ": " + message);
  // rewardAd stays empty after an error, so a running poll goes on to its limit, where ShowReward
  // replaces this message with the hint to load first.
  OnMain(example_, [&](Example& e) { e.SetInformation("OnRewardError: " + message); });
}

// Hands the video to the poll by storing it in rewardAd. When the component has gone, With returns
// false and the video is disposed here, because no later close or load would release it. The
// status line may be left unchanged on another thread, but the video is still stored.
void ExampleRewardAd::RewardVideoAdListener::OnRewardVideoAdLoad(std::shared_ptr<ads::RewardVideoAd> ad) {
  Log("rewarded video loaded");
  OnMain(example_, [&](Example& e) { e.SetInformation("OnRewardVideoAdLoad"); });
  // Kept whichever thread this runs on.
  if (!example_.With([&](Example& e) { e.rewardAd.store(ad); }) && ad) ad->Dispose();
}

void ExampleRewardAd::RewardVideoAdListener::OnRewardVideoCached() {
  Log("rewarded video cached");
  // Only reported: the poll waits for rewardAd, which is filled by OnRewardVideoAdLoad.
  OnMain(example_, [&](Example& e) { e.SetInformation("OnRewardVideoCached"); });
}

void ExampleRewardAd::RewardVideoAdListener::OnRewardVideoCached(std::shared_ptr<ads::RewardVideoAd> /*ad*/) {
  // Storing is left to OnRewardVideoAdLoad, so the handle passed here is ignored.
  Log("rewarded video cached (with its handle)");
}

// ---- playback notices ----

void ExampleRewardAd::RewardAdInteractionListener::OnAdShow() {
  Log("rewarded video shown");
  OnMain(example_, [&](Example& e) {
    e.SetInformation("rewardVideoAd show");
    LogMediationInfo(e);
  });
}

void ExampleRewardAd::RewardAdInteractionListener::OnAdVideoBarClick() {
  Log("rewarded video bar clicked");
  OnMain(example_, [&](Example& e) { e.SetInformation("rewardVideoAd bar click"); });
}

void ExampleRewardAd::RewardAdInteractionListener::OnVideoSkip() {
  Log("rewarded video skipped");
  // isComplete is left alone, so a skip leads to a grant only if the end of the video or the
  // reward is also reported before the close.
  OnMain(example_, [&](Example& e) { e.SetInformation("rewardVideoAd skip"); });
}

void ExampleRewardAd::RewardAdInteractionListener::OnVideoError() {
  engine::log::Error("ads: rewarded video playback error");
  // The video is not released here; that waits for the close notice or the next load.
  OnMain(example_, [&](Example& e) { e.SetInformation("rewardVideoAd error"); });
}

void ExampleRewardAd::RewardAdInteractionListener::OnVideoComplete() {
  Log("rewarded video played to the end");
  OnMain(example_, [&](Example& e) {
    e.SetInformation("rewardVideoAd complete");
    // Only noted here, since the grant waits for OnAdClose. OnRewardArrived sets the same flag,
    // and setting it twice before the close still gives one grant.
    e.isComplete = true;
  });
}

void ExampleRewardAd::RewardAdInteractionListener::OnRewardArrived(bool isRewardValid, int rewardType,
                                                                   const ads::RewardExtraInfo& extraInfo) {
  Log(std::string("reward arrived, valid ") + TrueFalse(isRewardValid) + ", type " + std::to_string(rewardType));
  OnMain(example_, [&](Example& e) {
    std::string line = std::string("OnRewardArrived verify:") + TrueFalse(isRewardValid) +
                       " rewardType:" + std::to_string(rewardType) + " extraInfo: " + extraInfo.ToString() +
                       " on main thread: {0}";
    // The literal above ends with the marker, so find succeeds, and 3 is its length. "True" is
    // fixed because OnMain runs this code on the main thread only.
    line.replace(line.find("{0}"), 3, "True");
    e.SetInformation(line);
    e.isComplete = true;  // whatever the flag says
  });
}

void ExampleRewardAd::RewardAdInteractionListener::OnAdClose() {
  Log("rewarded video closed");
  OnMain(example_, [&](Example& e) {
    e.SetInformation("rewardVideoAd close");
    // ShowWanCheng clears the flag itself, so both branches leave it false for the next video. The
    // grant is requested before the video is disposed below.
    if (e.isComplete)
      e.ShowWanCheng();
    else
      e.isComplete = false;
  });
  // Released whichever thread this runs on, so the next request loads a new one.
  example_.With([](Example& e) {
    // A repeated close notice finds the field empty and disposes nothing.
    if (auto ad = e.rewardAd.exchange(nullptr)) ad->Dispose();
  });
}

// ---- download notices ----

void ExampleRewardAd::AppDownloadListener::OnIdle() {
  // The download notices write to the log and the status line only; isComplete and rewardAd stay
  // as they are, so a download has no effect on the grant.
  Log("download idle");
  OnMain(example_, [](Example& e) { e.SetInformation(engine::Tr("OnIdle，下载未开始")); });
}

void ExampleRewardAd::AppDownloadListener::OnDownloadActive(long totalBytes, long currBytes,
                                                            const std::string& fileName, const std::string& appName) {
  Log("downloading " + fileName + " (" + appName + ") " + Bytes(totalBytes, currBytes));
  OnMain(example_, [](Example& e) { e.SetInformation(engine::Tr("下载中，点击下载区域暂停")); });
}

void ExampleRewardAd::AppDownloadListener::OnDownloadPaused(long totalBytes, long currBytes,
                                                            const std::string& fileName, const std::string& appName) {
  Log("download paused " + fileName + " (" + appName + ") " + Bytes(totalBytes, currBytes));
  OnMain(example_, [](Example& e) { e.SetInformation(engine::Tr("下载暂停，点击下载区域继续")); });
}

void ExampleRewardAd::AppDownloadListener::OnDownloadFailed(long totalBytes, long currBytes,
                                                            const std::string& fileName, const std::string& appName) {
  // Logged as an error, unlike the other download notices, with the count reached before the
  // failure.
  engine::log::Error("ads: download failed " + fileName + " (" + appName + ") " + Bytes(totalBytes, currBytes));
  OnMain(example_, [](Example& e) { e.SetInformation(engine::Tr("下载失败，点击下载区域重新下载")); });
}

void ExampleRewardAd::AppDownloadListener::OnDownloadFinished(long totalBytes, const std::string& fileName,
                                                              const std::string& appName) {
  // This notice brings no current count, so the total is written alone instead of through Bytes.
  Log("download finished " + fileName + " (" + appName + ") " + std::to_string(totalBytes) + " bytes");
  OnMain(example_, [](Example& e) { e.SetInformation(engine::Tr("下载完成")); });
}

void ExampleRewardAd::AppDownloadListener::OnInstalled(const std::string& fileName, const std::string& appName) {
  Log("installed " + fileName + " (" + appName + ")");
  OnMain(example_, [](Example& e) { e.SetInformation(engine::Tr("安装完成，点击下载区域打开")); });
}

// Writes the event as one log line: code 3 with a=1 and b=2 gives "ad event 3 {a=1, b=2}", and an
// empty map gives "{}". The map is sorted by key, so equal events read alike. No component state
// is touched, so this listener needs neither a handle nor the main thread.
void ExampleRewardAd::AdInteractionListener::OnAdEvent(int code, const std::map<std::string, std::string>& map) {
  std::string line = "ad event " + std::to_string(code) + " {";
  bool first = true;
  for (const auto& [k, v] : map) {
    line += (first ? "" : ", ") + k + "=" + v;
    first = false;
  }
  Log(line + "}");
}

}  // namespace game
