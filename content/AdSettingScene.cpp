#include "content/Content.h"

namespace content {

void RegisterAdSettingScene(engine::World&) {}

}  // namespace content
