#pragma once
// What a platform backend supplies to run a world: input, frame timing,
// drawing, screenshots and sound. `sdl` is a real window; `headless` has none.
#include <string>

namespace engine {

class AudioBackend;
class DrawList;
class World;

class Platform {
 public:
  virtual ~Platform() = default;
  // Pushes pending input into the world. False once the player asked to quit
  // (window closed, SIGTERM).
  virtual bool PollEvents(World& world) = 0;
  // Seconds the next frame advances the world by (headless: fixed; window:
  // measured and capped). May wait to hold the frame rate; a window may show
  // the frame drawn before when that wait ends (see Present).
  virtual float NextFrameTime() = 0;
  // Shows a drawn frame, now or when the next frame's wait ends.
  virtual void Present(const DrawList& list) = 0;
  // Writes the frame as a 1080 x 1920 PNG of the canvas; false on failure.
  virtual bool Screenshot(const DrawList& list, const std::string& file) = 0;
  // The sound backend, or nullptr for silence.
  virtual AudioBackend* audio() = 0;
  // A gamepad for scripts: presses one button ("A", "B", "Start", "Back", or
  // "Up" "Down" "Left" "Right" on the d-pad), or holds the left stick at
  // (h, v). A window drives a synthetic gamepad through its own input path;
  // without one, the keys the button stands for and the gamepad's axis go
  // straight to the world. False for a button it does not know.
  virtual bool PressPad(World& world, const std::string& button);
  virtual bool HoldPadStick(World& world, float h, float v);
};

// Per-frame hook of a run: called before each frame; returns false to stop,
// with the exit status in `status`.
class FrameDriver {
 public:
  virtual ~FrameDriver() = default;
  virtual bool BeforeFrame(World& world, Platform& platform, const DrawList& lastFrame, int& status) = 0;
};

// The main loop: frame time, input, frame, draw, present; until the
// platform or the driver stops it. Returns the exit status.
int Run(World& world, Platform& platform, FrameDriver* driver = nullptr);

}  // namespace engine
