#pragma once
// Moments of the start-up, to see where the time to the first frame goes.
// With VENTALOFT_STARTUP_TRACE set in the environment, every step writes one
// line to standard error:
//   ventaloft: start-up <step> at <wall-clock ns> ns
// (the wall clock, so that a launcher can subtract the moment it started the
// process). Without it a step costs one test of a flag. Thread-safe.
#include <string_view>

namespace engine::startup {

bool Tracing();
void Step(std::string_view name);

}  // namespace engine::startup
