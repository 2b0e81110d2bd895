#pragma once
// The lightning icon flying to the run's energy icon.
#include "game/Scene/MainGame/FlyingIcon.h"

namespace game {

class UIShanDianManager : public FlyingIcon {
  ENGINE_COMPONENT(UIShanDianManager)
  ENGINE_CLONEABLE(UIShanDianManager)
};

}  // namespace game
