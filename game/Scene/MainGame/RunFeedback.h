#pragma once
// What a run shows of its events beyond the counters: an enemy hit flashes
// the player's plane, floats the cost ("−30") up from it and gives the view a
// short, small shake; a lightning floats what it actually added ("+30", less
// when the tank was nearly full) in the energy colour; the energy bar shows
// what was just lost as a fading ghost and warns in red, pulsing, while the
// energy is low.
//
// Purely a picture: it reads the run and writes only its own floating labels,
// the plane's tint, the camera's draw offset and the energy bar's colours and
// ghost. It never writes a run field, draws no random number and makes
// nothing that physics sees, so a run goes exactly the same with it or
// without it (disabled). The shake stays off while the preference
// "reduce_motion" is set (read when the run starts).
//
// Sits on a full-canvas UI layer of the run's display; the contact
// behaviours call OnEnemyHit / OnEnergyAdded through instance(). The labels
// of a hit and of a full lightning wait hidden under the layer from the
// start, so that the window makes them ahead (engine::ReadyAhead).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Instance.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/Ui.h"

namespace game {

class RunFeedback : public engine::Component {
  ENGINE_COMPONENT(RunFeedback)
 public:
  // The feedback of the current run, or nullptr when there is none or it is disabled.
  static RunFeedback* instance();

  // Scene data.
  engine::Ref<engine::Slider> energyBar;  // the run's energy bar
  engine::ObjectRef energyGhost;          // an Image under the bar's fill: what was just lost
  engine::ObjectRef energyIcon;           // pulses while the energy is low
  engine::Color energyColor{1, 0.85f, 0.29f, 1};  // the bar's fill, and the "+N" labels
  engine::Color lowColor{0.85f, 0.33f, 0.31f, 1};  // the bar's fill while low, and the "−N" labels
  engine::Color outlineColor{0.12f, 0.2f, 0.28f, 1};  // the floating labels' shadow

  // Read from the preferences at start: false while "reduce_motion" is set.
  bool shake = true;

  // Below this much energy the bar warns: the larger of 25 (where the run
  // sends its low-energy lightning) and a fifth of the capacity.
  static float LowEnergyBelow(float capacity);

  // The run's events.
  void OnEnemyHit(float cost);
  void OnEnergyAdded(float added);

  // What is showing (tests and the screenshots read it).
  float shakeLeft() const { return shakeLeft_; }
  float flashLeft() const { return flashLeft_; }
  bool lowWarning() const { return low_; }
  float ghostValue() const { return ghost_; }

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  struct Floater {
    engine::ObjectRef obj;
    float age = 0;
    engine::Vec3 from{};
    engine::Color color{};
  };
  static std::string EnemyHitText(float cost);
  static std::string EnergyAddedText(float added);
  void Float(const std::string& text, engine::Color color);
  // A floating label's object, under this layer, not yet placed.
  engine::GameObject& MakeFloater(const std::string& text, engine::Color color);
  void UpdateFloaters(float dt);
  void UpdateFlash(float dt);
  void UpdateShake(float dt);
  void UpdateEnergyBar(float dt);
  void LayOutGhost();

  static engine::InstanceSlot<RunFeedback> slot_;
  std::vector<Floater> floaters_;
  float flashLeft_ = 0;
  bool flashing_ = false;
  engine::Color paint_{1, 1, 1, 1};  // the plane's own tint, put back after a flash
  float shakeLeft_ = 0;
  float shakeAge_ = 0;
  bool shaken_ = false;  // the camera's draw offset is ours to put back
  float ghost_ = 0;
  float ghostHold_ = 0;
  bool ghostValid_ = false;
  float gainGlow_ = 0;
  bool low_ = false;
  float pulse_ = 0;
};

}  // namespace game
