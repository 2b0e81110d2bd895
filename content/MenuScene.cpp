#include "content/Content.h"

namespace content {

void RegisterMenuScene(engine::World&) {}

}  // namespace content
