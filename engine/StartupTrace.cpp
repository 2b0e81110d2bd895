#include "engine/StartupTrace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace engine::startup {

bool Tracing() {
  static const bool on = std::getenv("VENTALOFT_STARTUP_TRACE") != nullptr;
  return on;
}

void Step(std::string_view name) {
  if (!Tracing()) return;
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  // One call, so that lines from several threads do not mix.
  std::fprintf(stderr, "ventaloft: start-up %.*s at %lld ns\n", static_cast<int>(name.size()), name.data(),
               static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
}

}  // namespace engine::startup
