#pragma once
// Sound through SDL_mixer. Each audio source that plays a current clip gets a
// reserved channel of its own (so Stop and SetVolume reach it); one-shots go
// on any free unreserved channel, at the volume they are given. Clips are
// loaded once per file. The device can open after the first frame is shown
// (opening a sound device can take a tenth of a second); what sources start
// before that begins when it opens. SDL_mixer itself (and the many decoder
// libraries it links) is loaded when the device opens, not at program start;
// without it the game goes on silently.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"
#include "platform/sdl/SdlHandles.h"

namespace platform_sdl {

// The SDL_mixer library loaded on first use (its soname, stable across 2.x).
inline constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
struct MixApi;  // its functions, once loaded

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
  // Loads the clip's samples now, when the device is open (before, there is
  // nothing to convert them for: it loads on its first play then).
  void Prepare(const engine::AudioClip& clip) override;

  // Turns all sound off (the window is minimised or hidden) and on again;
  // what plays meanwhile goes on silently, so nothing is out of step after.
  void SetSoundOff(bool off);
  bool soundOff() const { return soundOff_; }

  bool silent() const { return silent_; }  // on the dummy driver
  // The reserved channel of a source, or -1.
  int channelOf(int sourceId) const;

 private:
  Mix_Chunk* Chunk(const engine::AudioClip& clip);
  int TakeChannel(int sourceId);
  int FreeOneShotChannel();

  struct ChunkDeleter {
    void (*free)(Mix_Chunk*) = nullptr;
    void operator()(Mix_Chunk* c) const;
  };
  using Chunk_ = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
  struct Pending {
    engine::AudioClip clip;
    float volume = 1;
    bool loop = false;
  };
  const MixApi* mix_ = nullptr;  // set once the library is loaded
  SubsystemGuard audio_;
  bool open_ = false;
  bool tried_ = false;
  bool silent_ = false;
  bool soundOff_ = false;
  std::unordered_map<int, Pending> pending_;  // sources started before the device opened
  std::unordered_map<std::string, Chunk_> chunks_;
  std::unordered_map<int, int> sourceChannel_;
  std::vector<int> freeReserved_;
  int channels_ = 0;
};

// 0..1 as SDL_mixer's 0..MIX_MAX_VOLUME.
int MixVolume(float volume);

}  // namespace platform_sdl
