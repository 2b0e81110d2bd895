#include "engine/Audio.h"
#include "engine/DrawList.h"
#include "engine/Platform.h"
#include "engine/World.h"

namespace engine {

int Run(World& world, Platform& platform, FrameDriver* driver) {
  world.audio().SetBackend(platform.audio());
  DrawList list;
  world.BuildDrawList(list);
  int status = 0;
  while (platform.PollEvents(world)) {
    if (driver && !driver->BeforeFrame(world, platform, list, status)) break;
    world.Frame(platform.NextFrameTime());
    world.BuildDrawList(list);
    platform.Present(list);
  }
  world.audio().SetBackend(nullptr);
  return status;
}

}  // namespace engine
