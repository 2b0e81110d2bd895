#pragma once
// The one object that survives every scene load. It holds the sound settings
// read when the menu starts and the plane chosen for the next run or for the
// upgrade screen, and carries the global audio source.
#include <memory>

#include "engine/Component.h"
#include "engine/Instance.h"
#include "game/Model/Plane.h"
#include "game/Model/SettingData.h"

namespace engine {
class AudioSource;
}

namespace game {

class GlobalManager : public engine::Component {
  ENGINE_COMPONENT(GlobalManager)
 public:
  // The single instance: the stored one while its object exists, else one
  // found among the loaded objects, else a new object "GlobalManager" with an
  // audio source, marked to survive scene loads.
  static GlobalManager& instance();

  // Absent until the menu starts; the audio service then reads it.
  std::shared_ptr<SettingData> settingData;
  // Absent until the hangar's start or upgrade button is pressed.
  PlanePtr plane;

  // The global audio source (on this object), or nullptr if it has none.
  engine::AudioSource* audioSource() const;

  void Awake() override;

 private:
  static engine::InstanceSlot<GlobalManager> slot_;
};

}  // namespace game
