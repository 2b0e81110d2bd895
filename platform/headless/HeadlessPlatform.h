#pragma once
// The headless platform: the game loop with a fixed frame time, as fast as the
// machine runs it, with no window and no device. Nothing is shown or heard;
// the audio backend records what each source plays, and screenshots go to an
// injected offscreen renderer. It never quits by itself: a script ends the
// run, or SIGINT / SIGTERM does.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/DrawList.h"
#include "engine/Platform.h"

namespace platform_headless {

// What a source is playing, as the engine last told the backend.
struct SourceState {
  std::string clip;     // resource path of the current clip ("" before any Play)
  std::string file;
  float volume = 1;
  bool loop = false;
  bool playing = false;  // started and not stopped (the backend has no clock)
  int plays = 0;         // Play calls so far
};

struct OneShot {
  int source = 0;
  std::string clip;
  float volume = 1;
};

// Records every call instead of making a sound.
class RecordingAudio : public engine::AudioBackend {
 public:
  void Play(int sourceId, const engine::AudioClip& clip, float volume, bool loop) override;
  void Stop(int sourceId) override;
  void SetVolume(int sourceId, float volume) override;
  void PlayOneShot(int sourceId, const engine::AudioClip& clip, float volume) override;
  void Prepare(const engine::AudioClip& clip) override;

  // By engine::AudioSource::id(); ids the engine never used are absent.
  const std::map<int, SourceState>& sources() const { return sources_; }
  const SourceState* source(int sourceId) const;
  const std::vector<OneShot>& oneShots() const { return oneShots_; }
  // The clips made ready, by resource path, in the order asked.
  const std::vector<std::string>& prepared() const { return prepared_; }
  void Clear();

 private:
  std::map<int, SourceState> sources_;
  std::vector<OneShot> oneShots_;
  std::vector<std::string> prepared_;
};

using ScreenshotFn = std::function<bool(const engine::DrawList&, const std::string& file)>;

struct HeadlessOptions {
  int fps = 60;               // the fixed frame time is 1 / fps seconds
  ScreenshotFn screenshot;    // empty: screenshots fail
  bool handleSignals = true;  // SIGINT and SIGTERM end the run (off in tests)
};

class HeadlessPlatform : public engine::Platform {
 public:
  explicit HeadlessPlatform(HeadlessOptions options = {});
  ~HeadlessPlatform() override;
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  // False once SIGINT or SIGTERM arrived (when handling signals).
  bool PollEvents(engine::World& world) override;
  float NextFrameTime() override { return frameTime_; }
  void Present(const engine::DrawList& list) override;
  bool Screenshot(const engine::DrawList& list, const std::string& file) override;
  engine::AudioBackend* audio() override { return &audio_; }

  RecordingAudio& recorder() { return audio_; }
  long long framesPresented() const { return presented_; }

 private:
  HeadlessOptions options_;
  float frameTime_;
  RecordingAudio audio_;
  long long presented_ = 0;
};

}  // namespace platform_headless
