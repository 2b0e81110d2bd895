#pragma once
// The built-in pilot for the automation's "autopilot on", the soak tests and
// the run benchmark. It flies the real plane of a running "GameScene" only
// through the scripted joystick axis: toward lightning when energy is low,
// toward stars otherwise, away from enemies ahead. It reads the run and the
// objects' positions and never writes a run field. Outside a run it releases
// the stick.
namespace engine {
class World;
}

namespace game {

void FlyAutopilot(engine::World& world, float dt);

}  // namespace game
