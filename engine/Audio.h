#pragma once
// Audio sources and the backend interface behind them. A source has one
// current clip (played with Play, optionally looping) and can overlay
// one-shots that leave the current clip alone. The engine keeps the state
// (so tests and the dump can read it); the backend makes the sound.
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(int sourceId, const AudioClip& clip, float volume, bool loop) = 0;
  virtual void Stop(int sourceId) = 0;
  virtual void SetVolume(int sourceId, float volume) = 0;
  virtual void PlayOneShot(int sourceId, const AudioClip& clip, float volume) = 0;
  // Makes a clip ready to play at once: what its first play would load and
  // decode is done now (a scene asks for the clips its events play).
  virtual void Prepare(const AudioClip& /*clip*/) {}
};

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)
  ENGINE_NO_FRAME_HOOKS(AudioSource)
 public:
  AudioSource();
  ~AudioSource() override;

  ClipPtr clip;       // the current clip; nullptr for none
  bool loop = false;
  float volume() const { return volume_; }
  void SetVolume(float v);

  // Starts the current clip from its beginning.
  void Play();
  void Stop();
  // A looping clip plays until stopped; another plays for its duration.
  bool isPlaying() const;
  // Plays a clip once over whatever plays, at volume() * volumeScale.
  void PlayOneShot(const ClipPtr& c, float volumeScale = 1);

  int id() const { return id_; }
  void OnDestroy() override;

 private:
  int id_;
  float volume_ = 1;
  bool playing_ = false;
  double startedAt_ = 0;
};

// What the dump reports and what a test can assert on.
struct OneShotRecord {
  std::string object;
  std::string clip;
  float volume;
  double time;
};

class AudioSystem {
 public:
  explicit AudioSystem(World& world) : world_(world) {}
  void SetBackend(AudioBackend* backend) { backend_ = backend; }
  AudioBackend* backend() const { return backend_; }

  const std::vector<OneShotRecord>& oneShots() const { return oneShots_; }
  // One-shots since the previous call (the dump uses it).
  std::vector<OneShotRecord> TakeOneShots() { return std::exchange(oneShots_, {}); }
  void RecordOneShot(OneShotRecord r) { oneShots_.push_back(std::move(r)); }
  World& world() const { return world_; }
  int NewSourceId() { return ++lastId_; }
  // Asks the backend to make the clip ready (see AudioBackend::Prepare).
  void Prepare(const ClipPtr& clip) {
    if (clip && backend_) backend_->Prepare(*clip);
  }

 private:
  World& world_;
  AudioBackend* backend_ = nullptr;
  std::vector<OneShotRecord> oneShots_;
  int lastId_ = 0;
};

}  // namespace engine
