/*
 * Next sleeps until the planned slot and returns the time since its last call. It stores the slot
 * rather than the wake-up time, so a late wake-up does not push later slots back.
 */
#include "platform/sdl/FrameLimiter.h"

#include <algorithm>
#include <thread>

namespace platform_sdl {

FrameLimiter::FrameLimiter(int fps)
    : period_(fps > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))
                      : Clock::duration::zero()) {}

FrameLimiter::Clock::time_point FrameLimiter::NextSlot(Clock::time_point previousSlot, Clock::time_point now,
                                                       Clock::duration period) {
  Clock::time_point slot = previousSlot + period;
  // More than a frame behind (a stall, a slow frame): start the schedule afresh
  // rather than rushing frames to catch up.
  if (slot + period < now) slot = now;
  // With a 16 ms period and the previous slot at 100, now 110 gives 116 and now 125 gives 125.
  return std::max(slot, now);
}

float FrameLimiter::Next() {
  Clock::time_point now = Clock::now();
  if (!started_) {
    started_ = true;
    slot_ = last_ = now;
    return period_ > Clock::duration::zero() ? std::chrono::duration<float>(period_).count() : 1.0f / 60;
  }
  if (period_ > Clock::duration::zero()) {
    slot_ = NextSlot(slot_, now, period_);
    if (slot_ > now) std::this_thread::sleep_until(slot_);
    // Read again so that the measured time includes the sleep.
    now = Clock::now();
  }
  float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  return std::clamp(dt, 1e-4f, kMaxFrameTime);
}

}  // namespace platform_sdl
