#pragma once
// The run's ground: moves its child tiles down at the run's scroll speed while
// the run is not paused, so the land drifts past at the pace of the landmarks.
// A tile that has left the view below goes back on top of the others.
#include "engine/Component.h"

namespace game {

class BackgroundScroller : public engine::Component {
  ENGINE_COMPONENT(BackgroundScroller)
 public:
  float tileHeight = 24;  // world units; the tiles are stacked this far apart

  void Update(float dt) override;
};

}  // namespace game
