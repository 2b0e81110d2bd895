/*
 * Makes objects from templates in the current world, loads scenes after a delay and starts sounds.
 * The two dialog functions go through AddPrefabForUI, which creates the object and then places it.
 * The sounds are started by two helpers: OneShot hands a clip to the source without replacing the
 * source's own clip, while Loop makes it the source's own. Both ask the settings in GlobalManager
 * first.
 */
#include "game/Comm/CommManager.h"

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "game/Comm/GlobalManager.h"
#include "game/CommWidget/GameTipManager.h"

namespace game {

namespace {

// There must be a current world whenever this is called, as the pointer is used without a test.
engine::World& CurrentWorld() { return *engine::World::Current(); }

enum class Switch { Effects, Music };

// True when the switch lets the sound through.
bool SwitchOn(Switch which) {
  const auto& s = GlobalManager::instance().settingData;
  if (!s) return false;
  return (which == Switch::Effects ? s->yinxiao : s->bgm) == 1;
}

engine::ClipPtr OneShot(engine::AudioSource* source, const std::string& path) {
  // The switch is tested before the clip is loaded, so a muted effect costs no load.
  if (!SwitchOn(Switch::Effects) || !source) return nullptr;
  engine::ClipPtr clip = CurrentWorld().resources().LoadClip(path);
  if (!clip) return nullptr;
  source->PlayOneShot(clip, 1);
  return clip;
}

// The tests and the load come before the first change to the source, so a failure leaves its clip
// and volume as they were. With yinxiao 0 and bgm 1, a Switch::Effects call ends at the first test
// and a Switch::Music call goes on.
engine::ClipPtr Loop(Switch which, engine::AudioSource* source, const std::string& name, float volume) {
  if (!SwitchOn(which) || !source) return nullptr;
  engine::ClipPtr clip = CurrentWorld().resources().LoadClip("Music/" + name);
  if (!clip) return nullptr;
  source->clip = clip;
  source->SetVolume(volume);
  source->loop = true;
  source->Play();
  return clip;
}

}  // namespace

engine::GameObject* CommManager::AddPrefabForUI(const std::string& path, engine::GameObject& parent) {
  engine::GameObject* obj = CurrentWorld().Instantiate(path, &parent);
  if (!obj) return nullptr;
  obj->SetLocalPosition({0, 0, 1});
  obj->SetLocalRotation(0);
  return obj;
}

engine::GameObject* CommManager::AddPrefabForUI(const std::string& path, engine::Vec3 position,
                                                engine::GameObject& parent) {
  // Created without a parent and placed in world space first; SetParent then keeps that place.
  // Under an unrotated, unscaled parent at (2, 0, 0), position (5, 1, 0) becomes local (3, 1, 0).
  engine::GameObject* obj = CurrentWorld().Instantiate(path, nullptr);
  if (!obj) return nullptr;
  obj->SetPosition(position);
  obj->SetLocalRotation(0);
  obj->SetParent(&parent, true);
  return obj;
}

engine::GameObject* CommManager::AddPrefabForObject(const std::string& path, engine::Vec3 v) {
  engine::GameObject* obj = CurrentWorld().Instantiate(path, nullptr);
  if (!obj) return nullptr;
  obj->SetPosition(v);
  obj->SetLocalRotation(0);
  return obj;
}

engine::GameObject* CommManager::AddPrefabForObject(const std::string& path, engine::GameObject& tran) {
  return CurrentWorld().Instantiate(path, &tran);
}

void CommManager::DelayedSceneLoad::Run(const engine::Component& host) const {
  // The delayed call may outlive this DelayedSceneLoad, which can be a temporary, so it captures a
  // copy of the name and not this.
  std::string name = sceneName;
  engine::World& w = host.world();
  w.Invoke(host, [&w, name] { w.LoadScene(name); }, delayTime);
}

CommManager::DelayedSceneLoad CommManager::LoadSceneWithDelay(float delayTime, const std::string& sceneName) {
  return {delayTime, sceneName};
}

engine::GameObject* CommManager::AddPrefabGameTipPanel(engine::GameObject& parent, const std::string& title,
                                                       const std::string& content, engine::Color fontcolor) {
  engine::GameObject* obj = AddPrefabForUI("Prefabs/UI/Comm/GameTipPanel", parent);
  if (!obj) return nullptr;
  // A panel without a GameTipManager is still returned, with its texts not filled in.
  if (auto* tip = obj->GetComponent<GameTipManager>()) tip->InitView(title, content, fontcolor);
  return obj;
}

engine::GameObject* CommManager::AddPrefabConfirmDialogPanel(engine::GameObject& parent) {
  return AddPrefabForUI("Prefabs/UI/Comm/ConfirmDialogPanel", parent);
}

engine::ClipPtr CommManager::PlayButtonMusic(engine::AudioSource* soundPlay) { return OneShot(soundPlay, "Music/button"); }

engine::ClipPtr CommManager::PlayYinXiaoAlertMusic(engine::AudioSource* soundPlay) {
  return OneShot(soundPlay, "Music/alert");
}

engine::ClipPtr CommManager::PlayYinXiaoByPathAndYinLiang(engine::AudioSource* soundPlay, const std::string& name,
                                                          float /*yinliang*/) {
  return OneShot(soundPlay, "Music/" + name);
}

void CommManager::PrepareYinXiao(const std::string& name) {
  engine::ClipPtr clip = CurrentWorld().resources().LoadClip("Music/" + name);
  if (SwitchOn(Switch::Effects)) CurrentWorld().audio().Prepare(clip);
}

engine::ClipPtr CommManager::PlayYinXiaoByPathAndYinLiangLoop(engine::AudioSource* soundPlay, const std::string& name,
                                                              float yinliang) {
  return Loop(Switch::Effects, soundPlay, name, yinliang);
}

engine::ClipPtr CommManager::PlayBgMusicByPathAndYinLiang(engine::AudioSource* soundPlay, const std::string& name,
                                                          float yinliang) {
  return Loop(Switch::Music, soundPlay, name, yinliang);
}

}  // namespace game
