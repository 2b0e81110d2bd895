#pragma once
// The built-in pilot for the automation's "autopilot on", the soak tests and
// the run benchmark. It flies the real plane of a running "GameScene" only
// through the scripted joystick axis, planning a few seconds ahead over the
// predicted paths of enemies and lightning and the announced crosswind: it
// keeps the lightning that energy depends on within reach (waiting for it
// high in the view, upwind while a crosswind blows, and counting one behind
// an enemy as out of reach), steers around enemies and leaves the stick
// alone when nothing calls for steering. It
// reads the run and the objects' positions and never writes a run field.
// Outside a run it releases the stick.
//
// A few times a second (every frame with something close) it scores a set of
// short manoeuvres (Manoeuvres.h) against what it sees (Perception.h),
// counting in energy (Scoring.h), and holds the first move of the best one
// until the next plan. Whoever switches it on owns it: its memory lasts one
// run, and a fresh run (a new world, a new run controller, a run clock that
// went back) starts afresh, so the same seed flies the same run.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "game/AutoPilot/Manoeuvres.h"
#include "game/AutoPilot/Perception.h"
#include "game/AutoPilot/Scoring.h"

namespace game {

// (engine::World, engine::GameObject and GameSceneManager are declared by Perception.h.)
class AutoPilot {
 public:
  // Sets the scripted stick for the frame that follows; called before each frame.
  void Fly(engine::World& world, float dt);
  // A frame hook for World::beforeFrame or the automation that owns a fresh pilot.
  static std::function<void(engine::World&, float)> MakeHook();

 private:
  // Looks at the run and chooses a move; returns it.
  int Plan(const engine::World& world, const GameSceneManager& run, const engine::GameObject& plane);

  struct Memory {
    uint64_t world = 0;
    const GameSceneManager* run = nullptr;
    float clock = 0;     // the run's clock at the last frame
    int move = 0;        // the stick held until the next plan
    int framesLeft = 0;  // frames until the next plan
    size_t plan = 0;     // the best manoeuvre of the last plan, scored first the next time
  };
  Memory memory_;
  autopilot::Perception eyes_;
  autopilot::Sight sight_;
  autopilot::Paths paths_;
  autopilot::Scorer scorer_;
};

}  // namespace game
