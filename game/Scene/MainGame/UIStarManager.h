#pragma once
// The star icon flying to the run's star counter.
#include "game/Scene/MainGame/FlyingIcon.h"

namespace game {

class UIStarManager : public FlyingIcon {
  ENGINE_COMPONENT(UIStarManager)
  ENGINE_CLONEABLE(UIStarManager)
};

}  // namespace game
