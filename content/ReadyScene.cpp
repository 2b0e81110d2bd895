#include "content/Content.h"

namespace content {

void RegisterReadyScene(engine::World&) {}

}  // namespace content
