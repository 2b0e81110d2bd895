/*
 * Removes the whole explosion object, not just this component.
 */
#include "game/Scene/MainGame/BoomManager.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace game {

void BoomManager::DestroySelf() { world().Destroy(gameObject()); }

}  // namespace game
