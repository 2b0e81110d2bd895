/*
 * Lets the engine loop run with no window or device, recording sound calls and counting frames
 * instead of presenting them. Signal state is shared by the whole process, so platforms that
 * handle signals count themselves in and out. The handler only sets a flag, which PollEvents turns
 * into the end of the run.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <csignal>
#include <utility>

#include "engine/Log.h"

namespace platform_headless {

namespace {
volatile std::sig_atomic_t g_stop = 0;
struct sigaction g_oldInt, g_oldTerm;
int g_installed = 0;  // live platforms that handle signals

void OnSignal(int) { g_stop = 1; }

void Install() {
  // A second save would store OnSignal itself as the old handler, and Uninstall could not restore
  // the real one.
  if (g_installed++ > 0) return;
  // A stop left over from an earlier run would end this one at its first poll.
  g_stop = 0;
  struct sigaction sa = {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, &g_oldInt);
  sigaction(SIGTERM, &sa, &g_oldTerm);
}

void Uninstall() {
  // With two platforms alive, the first to go leaves the count at 1 and the handlers in place.
  if (--g_installed > 0) return;
  sigaction(SIGINT, &g_oldInt, nullptr);
  sigaction(SIGTERM, &g_oldTerm, nullptr);
}
}  // namespace

// ---- RecordingAudio ----

void RecordingAudio::Play(int sourceId, const engine::AudioClip& clip, float volume, bool loop) {
  SourceState& s = sources_[sourceId];
  s.clip = clip.path;
  s.file = clip.file;
  s.volume = volume;
  s.loop = loop;
  s.playing = true;
  ++s.plays;
}

void RecordingAudio::Stop(int sourceId) {
  if (auto it = sources_.find(sourceId); it != sources_.end()) it->second.playing = false;
}

// Unlike Stop, creates the entry for an unknown id, with an empty clip and not playing.
void RecordingAudio::SetVolume(int sourceId, float volume) { sources_[sourceId].volume = volume; }

void RecordingAudio::PlayOneShot(int sourceId, const engine::AudioClip& clip, float volume) {
  oneShots_.push_back({sourceId, clip.path, volume});
}

void RecordingAudio::Prepare(const engine::AudioClip& clip) { prepared_.push_back(clip.path); }

// The pointer survives later Play calls, since map nodes stay put, but not Clear.
const SourceState* RecordingAudio::source(int sourceId) const {
  auto it = sources_.find(sourceId);
  return it == sources_.end() ? nullptr : &it->second;
}

void RecordingAudio::Clear() {
  sources_.clear();
  oneShots_.clear();
  prepared_.clear();
}

// ---- HeadlessPlatform ----

HeadlessPlatform::HeadlessPlatform(HeadlessOptions options)
    : options_(std::move(options)), frameTime_(1.0f / static_cast<float>(options_.fps > 0 ? options_.fps : 60)) {
  if (options_.handleSignals) Install();
}

HeadlessPlatform::~HeadlessPlatform() {
  if (options_.handleSignals) Uninstall();
}

bool HeadlessPlatform::PollEvents(engine::World&) {
  if (!options_.handleSignals || !g_stop) return true;
  engine::log::Info("headless run stopped by a signal");
  return false;
}

void HeadlessPlatform::Present(const engine::DrawList&) { ++presented_; }

bool HeadlessPlatform::Screenshot(const engine::DrawList& list, const std::string& file) {
  if (!options_.screenshot) {
    engine::log::Warning("this run has no offscreen renderer for screenshots: " + file);
    return false;
  }
  return options_.screenshot(list, file);
}

}  // namespace platform_headless
