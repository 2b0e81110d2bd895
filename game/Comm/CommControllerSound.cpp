// The sound shortcuts of CommController: they fetch the global audio source
// from GlobalManager and call the primitives of CommManager.
#include "engine/Audio.h"
#include "game/Comm/CommController.h"
#include "game/Comm/CommManager.h"
#include "game/Comm/GlobalManager.h"

namespace game {

namespace {
engine::AudioSource* Global() { return GlobalManager::instance().audioSource(); }

// Accepts a null source and does nothing. Clearing the clip as well leaves no old tune set on the
// source.
void Stop(engine::AudioSource* s) {
  if (!s) return;
  s->Stop();
  s->clip = nullptr;
}
}  // namespace

void CommController::PlayButtonMusic() { CommManager::PlayButtonMusic(Global()); }

void CommController::PlayYinXiaoAlertMusic() { CommManager::PlayYinXiaoAlertMusic(Global()); }

void CommController::PlayYinXiaoByPathAndYinLiang(const std::string& name, float yinliang) {
  CommManager::PlayYinXiaoByPathAndYinLiang(Global(), name, yinliang);
}

void CommController::PrepareYinXiao(const std::string& name) { CommManager::PrepareYinXiao(name); }

// The loop replaces the clip of the source it is given, so it needs a source of its own to sound
// alongside the music on the global one.
void CommController::PlayPenShenHuoYanMusic(engine::AudioSource* soundPlay) {
  CommManager::PlayYinXiaoByPathAndYinLiangLoop(soundPlay, "zhuanxiang", 0.5f);
}

void CommController::StopPenHuoBgmMusic(engine::AudioSource* soundPlay) { Stop(soundPlay); }

void CommController::PlayBgmMusic() {
  if (auto* s = Global()) CommManager::PlayBgMusicByPathAndYinLiang(s, "bgm", 1);
}

// Music started by PlayBgmMusic loops, so it has to be stopped first, as PauseBgmMusic does, for
// this to be heard. The same test keeps a repeated call from restarting a tune that is already
// running.
void CommController::PlayBgmWinMusic() {
  if (auto* s = Global(); s && !s->isPlaying()) CommManager::PlayBgMusicByPathAndYinLiang(s, "gamewin", 1);
}

void CommController::PlayBgmLostMusic() {
  if (auto* s = Global(); s && !s->isPlaying()) CommManager::PlayBgMusicByPathAndYinLiang(s, "gamelost", 1);
}

void CommController::PauseBgmMusic() { Stop(Global()); }

}  // namespace game
