/*
 * Runs a world frame by frame until the platform, the driver or the world ends it, and supplies
 * the default scripted gamepad, which feeds the world's input directly.
 */
#include "engine/Audio.h"
#include "engine/DrawList.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/World.h"

namespace engine {

bool Platform::PressPad(World& world, const std::string& button) {
  std::string key;
  if (button == "A") key = "Return";
  else if (button == "B" || button == "Start" || button == "Back") key = "Escape";
  else if (button == "Up" || button == "Down" || button == "Left" || button == "Right") key = button;
  else return false;
  // Press and release are queued together, so the key is not left held.
  world.input().PushKey({key, true});
  world.input().PushKey({key, false});
  return true;
}

bool Platform::HoldPadStick(World& world, float h, float v) {
  world.input().SetAxis(AxisSource::Gamepad, {h, v});
  return true;
}

int Run(World& world, Platform& platform, FrameDriver* driver) {
  world.audio().SetBackend(platform.audio());
  DrawList list;
  // Built before the loop because the driver is handed the last drawn list even ahead of the first
  // frame.
  world.BuildDrawList(list);
  int status = 0;
  for (;;) {
    // The frame's time comes first (a window waits here for the frame's
    // slot), then the input that arrived until then.
    const float dt = platform.NextFrameTime();
    if (!platform.PollEvents(world)) break;
    if (driver && !driver->BeforeFrame(world, platform, list, status)) break;
    world.Frame(dt);
    world.BuildDrawList(list);
    platform.Present(list);
    if (world.quitRequested()) break;
  }
  // Every way out of the loop passes here, detaching the platform's backend before returning.
  world.audio().SetBackend(nullptr);
  return status;
}

}  // namespace engine
