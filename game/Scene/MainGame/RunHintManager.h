#pragma once
// The first-run hint: the first time a player starts a run, a short card
// (steering, lightning, the goal) shows over the paused run until it is
// dismissed; from then on it is kept as seen in the game's preferences
// ("hint.run.seen"), never in the save files. Off unless the app turns it on
// (a script or a headless run keeps the run's own timing).
#include "engine/Component.h"

namespace game {

class GameSceneManager;

class RunHintManager : public engine::Component {
  ENGINE_COMPONENT(RunHintManager)
 public:
  // Whether a run may show the card at all (an interactive game).
  static bool enabled;
  static constexpr const char* kSeenKey = "hint.run.seen";

  // At the start of a run: pauses it and opens the card when the player has
  // not seen it yet. True when it did.
  static bool ShowIfFirstRun(GameSceneManager& run);

  // The card's button: kept as seen, the card goes and the run flies on.
  void BtnOk();
};

}  // namespace game
