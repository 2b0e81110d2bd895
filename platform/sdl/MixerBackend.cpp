#include "platform/sdl/MixerBackend.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include <dlfcn.h>

#include "engine/Log.h"

namespace platform_sdl {

namespace {
constexpr int kReserved = 16;     // channels for sources' current clips
constexpr int kChannels = 48;     // reserved + one-shots to start with
constexpr int kMaxChannels = 128;
}  // namespace

// SDL_mixer's functions, looked up in the library loaded on first use.
struct MixApi {
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_ReserveChannels) ReserveChannels = nullptr;
  decltype(&::Mix_LoadWAV) LoadWAV = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  int (*MasterVolume)(int) = nullptr;  // SDL_mixer 2.6 and later; optional
};

namespace {

// Loads SDL_mixer once per process (it is never unloaded); nullptr, with
// `error` set, when the library or one of its functions is missing.
const MixApi* LoadMixApi(std::string& error) {
  static std::string loadError;
  static const MixApi* api = []() -> const MixApi* {
    void* lib = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      loadError = dlerror();
      return nullptr;
    }
    static MixApi a;
    bool ok = true;
    auto find = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      if (!fn && ok) {
        ok = false;
        loadError = std::string(kMixerLibrary) + " lacks " + name;
      }
    };
    find(a.OpenAudio, "Mix_OpenAudio");
    find(a.CloseAudio, "Mix_CloseAudio");
    find(a.AllocateChannels, "Mix_AllocateChannels");
    find(a.ReserveChannels, "Mix_ReserveChannels");
    find(a.LoadWAV, "Mix_LoadWAV");
    find(a.FreeChunk, "Mix_FreeChunk");
    find(a.PlayChannel, "Mix_PlayChannel");
    find(a.HaltChannel, "Mix_HaltChannel");
    find(a.Playing, "Mix_Playing");
    find(a.Volume, "Mix_Volume");
    a.MasterVolume = reinterpret_cast<int (*)(int)>(dlsym(lib, "Mix_MasterVolume"));
    return ok ? &a : nullptr;
  }();
  if (!api) error = loadError;
  return api;
}

// ALSA's library reports a missing card on standard error itself, line after
// line, before SDL gives up on it; the game says so once, in its own words.
// Its reporter is set to one that keeps quiet (the library is the one SDL
// loads; where it is not installed there is nothing to quiet).
extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
void QuietAlsaErrors() {
  static bool done = false;
  if (done) return;
  done = true;
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"));
  if (set) set(&QuietAlsa);
}

bool OpenDevice_(const MixApi& mix) { return mix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0; }
}  // namespace

void MixerBackend::ChunkDeleter::operator()(Mix_Chunk* c) const {
  if (c && free) free(c);
}

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

std::unique_ptr<MixerBackend> MixerBackend::Open() {
  auto m = std::make_unique<MixerBackend>();
  if (!m->OpenDevice()) return nullptr;
  return m;
}

bool MixerBackend::OpenDevice() {
  if (tried_) return open_;
  tried_ = true;
  std::string error;
  mix_ = LoadMixApi(error);
  if (!mix_) {
    engine::log::Warning("no sound: cannot load SDL_mixer (" + error + "); going on silently");
    pending_.clear();
    return false;
  }
  QuietAlsaErrors();
  audio_ = SubsystemGuard(SDL_INIT_AUDIO);
  if (!audio_.ok() || !OpenDevice_(*mix_)) {
    engine::log::Warning(std::string("no sound device (") + SDL_GetError() + "); going on silently");
    audio_.Reset();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    audio_ = SubsystemGuard(SDL_INIT_AUDIO);
    if (!audio_.ok() || !OpenDevice_(*mix_)) {
      engine::log::Warning(std::string("even the dummy sound driver failed: ") + SDL_GetError());
      audio_.Reset();
      pending_.clear();
      return false;
    }
    silent_ = true;
  }
  open_ = true;
  channels_ = mix_->AllocateChannels(kChannels);
  mix_->ReserveChannels(kReserved);
  for (int ch = kReserved - 1; ch >= 0; --ch) freeReserved_.push_back(ch);
  for (auto& [id, p] : std::exchange(pending_, {})) Play(id, p.clip, p.volume, p.loop);
  if (soundOff_) SetSoundOff(true);
  return true;
}

void MixerBackend::SetSoundOff(bool off) {
  soundOff_ = off;
  if (!open_) return;  // applied when the device opens
  if (mix_->MasterVolume) mix_->MasterVolume(off ? 0 : MIX_MAX_VOLUME);
  else engine::log::WarnOnce("sdl-master-volume", "this SDL_mixer has no master volume: the sound stays on");
}

MixerBackend::~MixerBackend() {
  if (!open_) return;
  mix_->HaltChannel(-1);
  chunks_.clear();  // chunks go before the device closes
  mix_->CloseAudio();
}

Mix_Chunk* MixerBackend::Chunk(const engine::AudioClip& clip) {
  auto it = chunks_.find(clip.file);
  if (it == chunks_.end()) {
    Chunk_ c(mix_->LoadWAV(clip.file.c_str()), ChunkDeleter{mix_->FreeChunk});
    if (!c) engine::log::WarnOnce("sdl-clip:" + clip.file, "cannot load sound " + clip.file + ": " + Mix_GetError());
    it = chunks_.emplace(clip.file, std::move(c)).first;
  }
  return it->second.get();
}

int MixerBackend::channelOf(int sourceId) const {
  auto it = sourceChannel_.find(sourceId);
  return it == sourceChannel_.end() ? -1 : it->second;
}

int MixerBackend::TakeChannel(int sourceId) {
  if (int ch = channelOf(sourceId); ch >= 0) return ch;
  if (freeReserved_.empty()) {
    // Every reserved channel has an owner: take one whose clip has ended.
    for (auto it = sourceChannel_.begin(); it != sourceChannel_.end(); ++it) {
      if (!mix_->Playing(it->second)) {
        freeReserved_.push_back(it->second);
        sourceChannel_.erase(it);
        break;
      }
    }
    if (freeReserved_.empty()) return -1;
  }
  int ch = freeReserved_.back();
  freeReserved_.pop_back();
  sourceChannel_[sourceId] = ch;
  return ch;
}

int MixerBackend::FreeOneShotChannel() {
  for (int ch = kReserved; ch < channels_; ++ch)
    if (!mix_->Playing(ch)) return ch;
  if (channels_ >= kMaxChannels) return -1;
  int first = channels_;
  channels_ = mix_->AllocateChannels(std::min(channels_ * 2, kMaxChannels));
  return first < channels_ ? first : -1;
}

void MixerBackend::Play(int sourceId, const engine::AudioClip& clip, float volume, bool loop) {
  if (!open_) {
    if (!tried_) pending_[sourceId] = Pending{clip, volume, loop};
    return;
  }
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  int ch = TakeChannel(sourceId);
  if (ch < 0) {
    engine::log::WarnOnce("sdl-mixer-full", "every source channel is busy; a clip is dropped");
    return;
  }
  mix_->Volume(ch, MixVolume(volume));
  mix_->PlayChannel(ch, chunk, loop ? -1 : 0);
}

void MixerBackend::Stop(int sourceId) {
  pending_.erase(sourceId);
  int ch = channelOf(sourceId);
  if (ch < 0) return;
  mix_->HaltChannel(ch);
  sourceChannel_.erase(sourceId);
  freeReserved_.push_back(ch);
}

void MixerBackend::SetVolume(int sourceId, float volume) {
  if (auto it = pending_.find(sourceId); it != pending_.end()) it->second.volume = volume;
  if (int ch = channelOf(sourceId); ch >= 0 && open_) mix_->Volume(ch, MixVolume(volume));
}

void MixerBackend::Prepare(const engine::AudioClip& clip) {
  if (open_) Chunk(clip);
}

void MixerBackend::PlayOneShot(int, const engine::AudioClip& clip, float volume) {
  if (!open_) return;  // a blip from before the first frame is not worth holding
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  int ch = FreeOneShotChannel();
  if (ch < 0) return;  // a flood of one-shots: the newest is dropped
  mix_->Volume(ch, MixVolume(volume));
  mix_->PlayChannel(ch, chunk, 0);
}

}  // namespace platform_sdl
