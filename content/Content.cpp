/*
 * Fills the caller's world with the common dialogs, the scenes, the test showcase included, and
 * the ad video.
 */
#include "content/Content.h"

namespace content {

void RegisterAll(engine::World& world) {
  RegisterCommonTemplates(world);
  RegisterMenuScene(world);
  RegisterAdSettingScene(world);
  RegisterReadyScene(world);
  RegisterShengJiScene(world);
  RegisterGameScene(world);
  RegisterShowcaseScene(world);
  RegisterAdVideoTemplate(world);
}

}  // namespace content
