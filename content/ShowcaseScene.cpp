#include "content/Content.h"

namespace content {

void RegisterShowcaseScene(engine::World&) {}

}  // namespace content
