#pragma once
// The pause panel: opened by the run's pause button, it resumes the run,
// restarts it or goes back to the menu. It books nothing.
#include "engine/Component.h"

namespace game {

class PausePanelManager : public engine::Component {
  ENGINE_COMPONENT(PausePanelManager)
 public:
  // Clears the run's pause flag and removes the panel.
  void BtnGoOn();
  // A new run; the interrupted one is not booked.
  void BtnAgain();
  // The menu; the interrupted run is not booked.
  void BtnBack();
};

}  // namespace game
