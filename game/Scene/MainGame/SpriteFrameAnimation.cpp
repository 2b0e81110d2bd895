/*
 * Steps a sprite renderer through the frames under a path, carrying leftover time from one update
 * to the next, until a single pass ends or, when looping, without end.
 */
#include "game/Scene/MainGame/SpriteFrameAnimation.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

namespace game {

void SpriteFrameAnimation::Start() {
  // Its frames are made ahead, so that the next one is ready when shown.
  if (auto* sr = gameObject().GetComponent<engine::SpriteRenderer>()) sr->ahead = world().resources().LoadAllSprites(path);
  Show(0);
}

void SpriteFrameAnimation::Update(float dt) {
  if (finished_ || frameTime <= 0) return;
  const auto& frames = world().resources().LoadAllSprites(path);
  const int count = static_cast<int>(frames.size());
  elapsed_ += dt;
  // One long update can pass several frames: 0.2 s at 0.07 s per frame advances two and keeps 0.06
  // s.
  while (elapsed_ >= frameTime) {
    elapsed_ -= frameTime;
    if (frame_ + 1 < count) {
      Show(frame_ + 1);
    } else if (loop && count > 0) {
      Show(0);
    } else {
      finished_ = true;
      if (onFinished) {
        // The local copy keeps the callable alive if the call destroys this component, so no
        // member is touched afterwards.
        auto done = onFinished;  // may remove this object
        done();
      }
      return;
    }
  }
}

void SpriteFrameAnimation::Show(int index) {
  frame_ = index;
  const auto& frames = world().resources().LoadAllSprites(path);
  // An index without a frame leaves the current sprite showing.
  if (index < 0 || index >= static_cast<int>(frames.size())) return;
  if (auto* sr = gameObject().GetComponent<engine::SpriteRenderer>()) sr->sprite = frames[index];
}

}  // namespace game
