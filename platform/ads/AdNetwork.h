#pragma once
// Our own simulated advertising network behind AdSdk. Nothing goes to the
// internet: the "videos" are a few seconds of demonstration animation built
// from engine UI objects and clearly labelled "演示广告".
//
// Timing runs on the engine's clock of the current world (so headless runs
// and scripts are reproducible): the start result comes after startDelay
// seconds, a video after loadDelay (slowLoadDelay in slow-load). Results that
// the network hands to "another thread" really run on a worker thread, which
// the main thread waits for inside one of its one-frame tasks.
#include <optional>
#include <string>

#include "platform/ads/AdSdk.h"

namespace platform_ads {

enum class Mode {
  Fill,              // starts, loads and plays videos
  NoFill,            // starts; every load reports an error
  FailInit,          // the start result is a failure
  SlowLoad,          // videos arrive only after slowLoadDelay
  OffthreadNotices,  // load and playback notices ignore the main-thread request
};

// "fill", "nofill", "fail-init", "slow-load", "offthread-notices".
std::optional<Mode> ParseMode(const std::string& name);
const char* ModeName(Mode mode);

struct NetworkSettings {
  Mode mode = Mode::Fill;
  // Close the video by itself once it has played to its end (headless runs,
  // where nobody can press the close control).
  bool autoClose = false;
  float startDelay = 0.4f;     // seconds until the start result
  float loadDelay = 0.3f;      // seconds until a video is loaded
  float slowLoadDelay = 4.0f;  // the same in slow-load
  float videoSeconds = 5.0f;   // length of the demonstration video
  float skipAfter = 2.0f;      // the skip control appears after this
  float autoCloseAfter = 0.5f; // autoClose: seconds between the end and the close
};

// Replaces the network's settings and forgets its state (not started).
void ConfigureNetwork(const NetworkSettings& settings);
NetworkSettings CurrentNetworkSettings();

// Error codes of the load notices.
inline constexpr int kErrorNoFill = 20001;
inline constexpr int kErrorNotStarted = 40001;

}  // namespace platform_ads
