#pragma once
// Draws a sprite in the world at its object's position, rotation and scale.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace engine {

class SpriteRenderer : public Component {
  ENGINE_COMPONENT(SpriteRenderer)
  ENGINE_NO_FRAME_HOOKS(SpriteRenderer)
  ENGINE_CLONEABLE(SpriteRenderer)
 public:
  SpritePtr sprite;   // nullptr draws nothing
  Color color = kWhite;  // tint, multiplied
  // Size in world units; {0, 0} uses the sprite's natural size at 80 px per unit.
  Vec2 size{0, 0};
  Vec2 pivot{0.5f, 0.5f};
  int sortingOrder = 0;  // lower draws first
  // Pictures it will show next in place of `sprite` (an animation's
  // frames): listed in the draw list's `ahead` at its place and size, so
  // that a platform can make them beforehand.
  std::vector<SpritePtr> ahead;

  Vec2 drawSize() const;
};

}  // namespace engine
