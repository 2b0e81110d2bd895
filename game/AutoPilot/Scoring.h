#pragma once
// How the autopilot rates a manoeuvre, counting in energy: hits, lightning
// taken, steering spent, where the plane ends up, and whether the lightning
// that keeps the run going can still be reached after the horizon. The same
// routines give each manoeuvre's exact score and the bounds that rule most
// manoeuvres out before they are scored in full.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "game/AutoPilot/Manoeuvres.h"
#include "game/AutoPilot/Perception.h"

namespace game::autopilot {

// Where the plane should rest: the height, and whether it is waiting for the
// lightning that energy depends on (then upwind of the middle while a
// crosswind blows or is announced, and held to that more firmly).
struct Home {
  float y;
  bool supply;
};

class Scorer {
 public:
  // Works out what every manoeuvre's score shares, for one look at the run.
  void Prepare(const Sight& sight, const Paths& paths, Home home);
  // The best manoeuvre: `first` is scored first (the last plan's best, which
  // rules most others out early); a manoeuvre that keeps `move` is favoured
  // a little. The first of equal scores wins.
  size_t Choose(size_t first, int move);

 private:
  // A lightning's place at a moment after the horizon, with the nearest point
  // inside the bounds and how far the wind has carried the plane by then.
  struct Later {
    float tau, drift, outside;
    engine::Vec2 at, inside;
  };
  // Lightning i after the horizon, for a manoeuvre that ends at q.
  struct AfterHorizon {
    bool reached = false;    // some later moment is within reach
    float value = 0;         // what taking it then adds
    float shortfall = 1e9f;  // the least it falls short by (negative: room to spare)
  };
  struct EndCost {
    float place, edges;  // away from home; near the side bounds
  };

  // A manoeuvre being scored, step by step over the horizon.
  struct Flight {
    engine::Vec2 q;        // where the plane is
    float e, sc, closest;  // energy left, score so far, closest miss of an enemy
    uint32_t gotBolt;      // the lightning taken, bit by bit
  };

  float Score(size_t index, float needed);
  void Bound(size_t index);
  bool Outscored(float t0, const Flight& f, float needed) const;
  void Meet(int k, float t0, engine::Vec2 q0, Flight& f);
  bool Horizon(size_t index, float needed, Flight& f);
  float Finish(size_t index, const Flight& f) const;
  // With `energy` (what is left at the horizon) the exact sums; without, what
  // the lightning can add whatever energy is left.
  AfterHorizon After(size_t i, engine::Vec2 q, const float* energy) const;
  bool Blocked(engine::Vec2 from, const Later& l) const;
  float OffColumn(engine::Vec2 q) const;
  float AfterBound(size_t i, engine::Vec2 q, float& shortfall) const;
  float SupplyRoom(float shortfall) const;
  float Taken(float gain, float t0) const;  // what taking a lightning within the horizon adds
  EndCost EndAt(engine::Vec2 q) const;
  const engine::Vec2* Track(size_t i) const { return &track_[i * (kSteps + 1)]; }

  const Sight* sight_ = nullptr;
  const Paths* paths_ = nullptr;
  Home home_{};
  float restDrift_ = 0;  // how far the rest of the wind carries the plane after the horizon
  std::vector<engine::Vec2> track_;  // enemies then lightning: where each is at every step
  std::vector<Box> boxes_;           // and the box each sweeps
  std::vector<std::vector<Later>> later_;
  std::array<float, kMostBolts> nearMost_{};  // how much more one that a manoeuvre meets can add
  float boltsMost_ = 0;                       // what every lightning together can add at most
  std::vector<float> certain_;                // per manoeuvre: its steering and where it ends
  // Per scored manoeuvre: the objects whose box its own box meets, in list order.
  std::vector<uint16_t> nearEnemies_, nearBolts_;
  std::vector<uint32_t> hit_;  // per enemy: hit already in this manoeuvre (not a byte: a byte may alias anything)
  std::array<float, kMostBolts> after_{};  // per lightning: the most it can add after the horizon
  float surely_ = 0;                       // what is certain to be taken off the manoeuvre's score
};

}  // namespace game::autopilot
