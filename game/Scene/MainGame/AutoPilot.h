#pragma once
// The built-in pilot for the automation's "autopilot on", the soak tests and
// the run benchmark. It flies the real plane of a running "GameScene" only
// through the scripted joystick axis, planning a few seconds ahead over the
// predicted paths of enemies, lightning and stars and the announced
// crosswind: it keeps the lightning that energy depends on within reach,
// steers around enemies, takes stars when that is safe and leaves the stick
// alone when nothing calls for steering. It reads the run and the objects'
// positions and never writes a run field. Outside a run it releases the stick.
namespace engine {
class World;
}

namespace game {

void FlyAutopilot(engine::World& world, float dt);

}  // namespace game
