#pragma once
// A menu cloud that drifts slowly from side to side: every suijishijian
// seconds its target moves a whole unit left, right or nowhere, within
// [minX, maxX]; the cloud follows at movespeed and stays at depth 0.
#include <random>

#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class CloudManager : public engine::Component {
  ENGINE_COMPONENT(CloudManager)
  ENGINE_CLONEABLE(CloudManager)
 public:
  engine::Vec2 nextPosition;  // only its x changes after start
  float maxX = 5;
  float minX = -5;
  float movespeed = 0;        // 0.3 from start
  float jishi = 0;            // seconds since the last change of target
  float suijishijian = 0;     // seconds between changes, drawn once in [1, 3)
  bool canSuiJi = false;      // a change of target is due this frame
  std::mt19937 rd;            // this cloud's own generator

  void Start() override;
  void Update(float dt) override;
  void SuiJiMove();
  // min + (max - min) * a uniform draw in [0, 1) from rd.
  double GetRandomDouble(double min, double max);

 private:
  float frameTime_ = 0;
};

}  // namespace game
