/*
 * Gives `size` if both sides are positive; otherwise 160 px become 2 units.
 */
#include "engine/SpriteRenderer.h"

namespace engine {

Vec2 SpriteRenderer::drawSize() const {
  if (size.x > 0 && size.y > 0) return size;
  if (!sprite) return {0, 0};
  return {sprite->width / 80.0f, sprite->height / 80.0f};
}

}  // namespace engine
