#pragma once
// Holds the frame rate at a cap by sleeping (no busy wait), on a fixed
// schedule so the average rate is exact, and measures the frame time.
#include <chrono>

namespace platform_sdl {

class FrameLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  // fps <= 0: no cap.
  explicit FrameLimiter(int fps);

  // Waits for the next frame's slot; returns the seconds since the previous
  // call, capped at `maxFrameTime` so a stall does not fling objects.
  float Next();
  static constexpr float kMaxFrameTime = 0.1f;

  // The schedule as a pure step, for tests: given the previous slot and now,
  // the time to wait until (never before now).
  static Clock::time_point NextSlot(Clock::time_point previousSlot, Clock::time_point now, Clock::duration period);

 private:
  Clock::duration period_;
  Clock::time_point slot_;
  Clock::time_point last_;
  bool started_ = false;
};

}  // namespace platform_sdl
