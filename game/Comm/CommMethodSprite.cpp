/*
 * Fetches one frame of a sprite sequence from the current world's resources, giving nullptr when
 * there is no current world or the index lies outside the list.
 */
#include "engine/World.h"
#include "game/Comm/CommMethod.h"

namespace game {

engine::SpritePtr CommMethod::LoadSpriteBySequenceFrame(const std::string& spPath, int indexFrame) {
  engine::World* w = engine::World::Current();
  if (!w) return nullptr;
  const auto& frames = w->resources().LoadAllSprites(spPath);
  if (indexFrame < 0 || indexFrame >= static_cast<int>(frames.size())) return nullptr;
  return frames[indexFrame];
}

}  // namespace game
