#pragma once
// The explosion: its template calls DestroySelf() when the effect has played.
#include "engine/Component.h"

namespace game {

class BoomManager : public engine::Component {
  ENGINE_COMPONENT(BoomManager)
  ENGINE_CLONEABLE(BoomManager)
 public:
  void DestroySelf();
};

}  // namespace game
