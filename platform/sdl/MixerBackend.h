#pragma once
// Sound through SDL_mixer. Each audio source that plays a current clip gets a
// reserved channel of its own (so Stop and SetVolume reach it); one-shots go
// on any free unreserved channel, at the volume they are given. Clips are
// loaded once per file.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"
#include "platform/sdl/SdlHandles.h"

namespace platform_sdl {

class MixerBackend : public engine::AudioBackend {
 public:
  // Opens the sound device; when there is none, SDL's dummy driver (silent).
  // nullptr when even that fails.
  static std::unique_ptr<MixerBackend> Open();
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
  MixerBackend(SubsystemGuard audio, bool silent);
  Mix_Chunk* Chunk(const engine::AudioClip& clip);
  int TakeChannel(int sourceId);
  int FreeOneShotChannel();

  SubsystemGuard audio_;
  bool silent_;
  std::unordered_map<std::string, ChunkPtr> chunks_;
  std::unordered_map<int, int> sourceChannel_;
  std::vector<int> freeReserved_;
  int channels_ = 0;
};

// 0..1 as SDL_mixer's 0..MIX_MAX_VOLUME.
int MixVolume(float volume);

}  // namespace platform_sdl
