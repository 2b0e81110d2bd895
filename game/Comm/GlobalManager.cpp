/*
 * Provides the single manager object that outlives scene loads, found through a shared slot. Both
 * instance() and Awake fill the slot, so it works whether the object came with a scene or is
 * created on demand.
 */
#include "game/Comm/GlobalManager.h"

#include <cassert>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace game {

engine::InstanceSlot<GlobalManager> GlobalManager::slot_;

GlobalManager& GlobalManager::instance() {
  if (GlobalManager* g = slot_.get()) return *g;
  engine::World* world = engine::World::Current();
  assert(world && "GlobalManager needs a current world");
  GlobalManager* found = nullptr;
  world->ForEachObject([&](engine::GameObject& o) {
    // Objects already marked destroyed are skipped, so the slot is not filled with one that is
    // about to go.
    if (!found && !o.destroyed())
      if (auto* g = o.GetComponent<GlobalManager>()) found = g;
  });
  if (found) {
    slot_.set(found);
    return *found;
  }
  engine::GameObject& obj = world->CreateObject("GlobalManager");
  auto& g = obj.AddComponent<GlobalManager>();  // Awake stores it
  obj.AddComponent<engine::AudioSource>();
  obj.dontDestroyOnLoad = true;
  return g;
}

engine::AudioSource* GlobalManager::audioSource() const { return gameObject().GetComponent<engine::AudioSource>(); }

void GlobalManager::Awake() {
  GlobalManager* stored = slot_.get();
  if (!stored) {
    slot_.set(this);
    gameObject().dontDestroyOnLoad = true;
  } else if (stored != this) {
    // A second manager, for instance from a scene loaded again, removes its own object; the stored
    // one and its settings stay.
    world().Destroy(gameObject());
  }
}

}  // namespace game
