#include "content/Content.h"

namespace content {

void RegisterShengJiScene(engine::World&) {}

}  // namespace content
