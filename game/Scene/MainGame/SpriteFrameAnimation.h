#pragma once
// A short frame animation on a SpriteRenderer: shows the frames stored under
// a resource path one after another. Looping animations (the flames) go on;
// a single pass (the explosion) calls onFinished once after its last frame.
// Runs on engine time, paused run or not.
#include <functional>
#include <string>

#include "engine/Component.h"

namespace game {

class SpriteFrameAnimation : public engine::Component {
  ENGINE_COMPONENT(SpriteFrameAnimation)
  ENGINE_CLONEABLE(SpriteFrameAnimation)
 public:
  std::string path;        // resource path of the frames ("Images/Obj/Boom")
  float frameTime = 0.07f;  // seconds per frame
  bool loop = false;
  std::function<void()> onFinished;

  void Start() override;
  void Update(float dt) override;

  int frame() const { return frame_; }
  bool finished() const { return finished_; }

 private:
  void Show(int index);
  float elapsed_ = 0;
  int frame_ = 0;
  bool finished_ = false;
};

}  // namespace game
