#include "content/Content.h"

namespace content {

void RegisterGameScene(engine::World&) {}

}  // namespace content
