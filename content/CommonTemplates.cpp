#include "content/Content.h"

namespace content {

void RegisterCommonTemplates(engine::World&) {}

}  // namespace content
