#include "platform/sdl/MixerBackend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.h"

namespace platform_sdl {

namespace {
constexpr int kReserved = 16;     // channels for sources' current clips
constexpr int kChannels = 48;     // reserved + one-shots to start with
constexpr int kMaxChannels = 128;

bool OpenDevice_() { return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0; }
}  // namespace

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

std::unique_ptr<MixerBackend> MixerBackend::Open() {
  auto m = std::make_unique<MixerBackend>();
  if (!m->OpenDevice()) return nullptr;
  return m;
}

bool MixerBackend::OpenDevice() {
  if (tried_) return open_;
  tried_ = true;
  audio_ = SubsystemGuard(SDL_INIT_AUDIO);
  if (!audio_.ok() || !OpenDevice_()) {
    engine::log::Warning(std::string("no sound device (") + SDL_GetError() + "); going on silently");
    audio_.Reset();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    audio_ = SubsystemGuard(SDL_INIT_AUDIO);
    if (!audio_.ok() || !OpenDevice_()) {
      engine::log::Warning(std::string("even the dummy sound driver failed: ") + SDL_GetError());
      audio_.Reset();
      pending_.clear();
      return false;
    }
    silent_ = true;
  }
  open_ = true;
  channels_ = Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kReserved);
  for (int ch = kReserved - 1; ch >= 0; --ch) freeReserved_.push_back(ch);
  for (auto& [id, p] : std::exchange(pending_, {})) Play(id, p.clip, p.volume, p.loop);
  return true;
}

MixerBackend::~MixerBackend() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  chunks_.clear();  // chunks go before the device closes
  Mix_CloseAudio();
}

Mix_Chunk* MixerBackend::Chunk(const engine::AudioClip& clip) {
  auto it = chunks_.find(clip.file);
  if (it == chunks_.end()) {
    ChunkPtr c(Mix_LoadWAV(clip.file.c_str()));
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
      if (!Mix_Playing(it->second)) {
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
    if (!Mix_Playing(ch)) return ch;
  if (channels_ >= kMaxChannels) return -1;
  int first = channels_;
  channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxChannels));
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
  Mix_Volume(ch, MixVolume(volume));
  Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
}

void MixerBackend::Stop(int sourceId) {
  pending_.erase(sourceId);
  int ch = channelOf(sourceId);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  sourceChannel_.erase(sourceId);
  freeReserved_.push_back(ch);
}

void MixerBackend::SetVolume(int sourceId, float volume) {
  if (auto it = pending_.find(sourceId); it != pending_.end()) it->second.volume = volume;
  if (int ch = channelOf(sourceId); ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

void MixerBackend::PlayOneShot(int, const engine::AudioClip& clip, float volume) {
  if (!open_) return;  // a blip from before the first frame is not worth holding
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  int ch = FreeOneShotChannel();
  if (ch < 0) return;  // a flood of one-shots: the newest is dropped
  Mix_Volume(ch, MixVolume(volume));
  Mix_PlayChannel(ch, chunk, 0);
}

}  // namespace platform_sdl
