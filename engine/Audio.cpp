/*
 * Keeps the play state of audio sources on engine time and forwards sound calls to the backend
 * when one is set, so the state stays readable without sound. A source takes its id when it first
 * needs one; ids count from 1, so 0 means none yet.
 */
#include "engine/Audio.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

namespace {
AudioSystem* SystemOf(const Component& c) {
  return &c.world().audio();
}
}  // namespace

AudioSource::AudioSource() : id_(0) {}
AudioSource::~AudioSource() = default;

void AudioSource::SetVolume(float v) {
  volume_ = v;
  if (!id_) id_ = SystemOf(*this)->NewSourceId();
  if (auto* b = SystemOf(*this)->backend()) b->SetVolume(id_, v);
}

void AudioSource::Play() {
  if (!id_) id_ = SystemOf(*this)->NewSourceId();
  auto* sys = SystemOf(*this);
  if (!clip) {
    Stop();
    return;
  }
  playing_ = true;
  startedAt_ = world().time();
  if (auto* b = sys->backend()) b->Play(id_, *clip, volume_, loop);
}

void AudioSource::Stop() {
  playing_ = false;
  if (id_)
    if (auto* b = SystemOf(*this)->backend()) b->Stop(id_);
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  if (loop) return true;
  // The end is worked out from the clock: a 2 s clip started at 10 s stops counting as playing at
  // 12 s.
  return world().time() - startedAt_ < clip->duration;
}

void AudioSource::PlayOneShot(const ClipPtr& c, float volumeScale) {
  if (!c) return;
  if (!id_) id_ = SystemOf(*this)->NewSourceId();
  auto* sys = SystemOf(*this);
  sys->RecordOneShot({gameObject().name, c->path, volume_ * volumeScale, world().time()});
  if (auto* b = sys->backend()) b->PlayOneShot(id_, *c, volume_ * volumeScale);
}

void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace engine
