#pragma once
// A world with the common dialogs registered, a fresh data folder and the
// build's assets, set as the current world.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Content.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "support/TempDataDir.h"

class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() : world(VENTALOFT_BUILD_DIR "/assets") {
    engine::World::SetCurrent(&world);
    content::RegisterCommonTemplates(world);
  }
  ~ServicesTest() override { engine::World::SetCurrent(nullptr); }

  // Presses and releases the pointer at the object's centre; one frame passes.
  void ClickOn(engine::GameObject& o) {
    engine::Vec2 c = o.rect()->canvasRect().center();
    world.input().PushPointer({engine::PointerEvent::Type::Down, c});
    world.input().PushPointer({engine::PointerEvent::Type::Up, c});
    world.Frame(1 / 60.0f);
  }
  engine::GameObject& Canvas() {
    engine::GameObject& c = world.CreateUiObject("Canvas", nullptr, {1080, 1920});
    c.SetLocalPosition({540, 960, 0});
    return c;
  }
  size_t OneShotsOf(const std::string& clip) {
    size_t n = 0;
    for (auto& r : world.audio().oneShots())
      if (r.clip == clip) ++n;
    return n;
  }

  test_support::TempDataDir data;
  engine::World world;
};
