#pragma once
// Creating objects from templates, the sound primitives and the two common
// dialogs. Static only.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Resources.h"

namespace engine {
class AudioSource;
class Component;
class GameObject;
}  // namespace engine

namespace game {

class CommManager {
 public:
  CommManager() = delete;

  // ---- templates (each returns the new object, or nullptr for an unknown path) ----

  // Child of `parent` at local position (0, 0, 1), unrotated, template's scale.
  static engine::GameObject* AddPrefabForUI(const std::string& path, engine::GameObject& parent);
  // At world `position`, unrotated, child of `parent` keeping that position.
  static engine::GameObject* AddPrefabForUI(const std::string& path, engine::Vec3 position, engine::GameObject& parent);
  // At world position `v`, unrotated, template's scale, at the top level.
  static engine::GameObject* AddPrefabForObject(const std::string& path, engine::Vec3 v);
  // Child of `tran`, with the template's stored position, rotation and scale relative to it.
  static engine::GameObject* AddPrefabForObject(const std::string& path, engine::GameObject& tran);

  // A delayed scene load for the caller to run: Run(host) waits delayTime
  // seconds of game time (a delayed call on host) and then loads the scene.
  struct DelayedSceneLoad {
    float delayTime;
    std::string sceneName;
    void Run(const engine::Component& host) const;
  };
  static DelayedSceneLoad LoadSceneWithDelay(float delayTime, const std::string& sceneName);

  // ---- dialogs ----

  // The message dialog under `parent`, filled in; nullptr if it cannot be made.
  static engine::GameObject* AddPrefabGameTipPanel(engine::GameObject& parent, const std::string& title,
                                                   const std::string& content, engine::Color fontcolor);
  // The yes/no dialog under `parent`; the caller takes its ConfirmDialogManager and calls InitView.
  static engine::GameObject* AddPrefabConfirmDialogPanel(engine::GameObject& parent);

  // ---- sound primitives ----
  // Each tests the switch first (no settings record, or a switch other than
  // 1: nothing happens and the source is untouched) and returns the clip it
  // started, or nullptr.

  static engine::ClipPtr PlayButtonMusic(engine::AudioSource* soundPlay);
  static engine::ClipPtr PlayYinXiaoAlertMusic(engine::AudioSource* soundPlay);
  // One-shot "Music/" + name; yinliang is accepted and not applied.
  static engine::ClipPtr PlayYinXiaoByPathAndYinLiang(engine::AudioSource* soundPlay, const std::string& name,
                                                      float yinliang);
  // Loads the one-shot "Music/" + name, and readies its sound while the
  // effects are on, so that its first play costs no more than the next.
  static void PrepareYinXiao(const std::string& name);
  // Makes "Music/" + name the looping clip of soundPlay at volume yinliang (effects switch).
  static engine::ClipPtr PlayYinXiaoByPathAndYinLiangLoop(engine::AudioSource* soundPlay, const std::string& name,
                                                          float yinliang);
  // The same for music (music switch).
  static engine::ClipPtr PlayBgMusicByPathAndYinLiang(engine::AudioSource* soundPlay, const std::string& name,
                                                      float yinliang);
};

}  // namespace game
