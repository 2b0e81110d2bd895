#pragma once
// Sound through SDL_mixer. Each audio source that plays a current clip gets a
// reserved channel of its own (so Stop and SetVolume reach it); one-shots go
// on any free unreserved channel, at the volume they are given. Clips are
// loaded once per file. The device can open after the first frame is shown
// (opening a sound device can take a tenth of a second); what sources start
// before that begins when it opens.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"
#include "platform/sdl/SdlHandles.h"

namespace platform_sdl {

class MixerBackend : public engine::AudioBackend {
 public:
  // A backend whose device is not open yet.
  MixerBackend() = default;
  // A backend with its device open; nullptr when even the dummy driver fails.
  static std::unique_ptr<MixerBackend> Open();
  // Opens the sound device, or SDL's dummy driver (silent) when there is none,
  // and starts the sources' clips that were asked for meanwhile. False when
  // even the dummy driver fails: the backend stays silent.
  bool OpenDevice();
  bool isOpen() const { return open_; }
  ~MixerBackend() override;
  MixerBackend(const MixerBackend&) = delete;
  MixerBackend& operator=(const MixerBackend&) = delete;

  void Play(int sourceId, const engine::AudioClip& clip, float volume, bool loop) override;
  void Stop(int sourceId) override;
  void SetVolume(int sourceId, float volume) override;
  void PlayOneShot(int sourceId, const engine::AudioClip& clip, float volume) override;

  bool silent() const { return silent_; }  // on the dummy driver
  // The reserved channel of a source, or -1.
  int channelOf(int sourceId) const;

 private:
  Mix_Chunk* Chunk(const engine::AudioClip& clip);
  int TakeChannel(int sourceId);
  int FreeOneShotChannel();

  struct Pending {
    engine::AudioClip clip;
    float volume = 1;
    bool loop = false;
  };
  SubsystemGuard audio_;
  bool open_ = false;
  bool tried_ = false;
  bool silent_ = false;
  std::unordered_map<int, Pending> pending_;  // sources started before the device opened
  std::unordered_map<std::string, ChunkPtr> chunks_;
  std::unordered_map<int, int> sourceChannel_;
  std::vector<int> freeReserved_;
  int channels_ = 0;
};

// 0..1 as SDL_mixer's 0..MIX_MAX_VOLUME.
int MixVolume(float volume);

}  // namespace platform_sdl
