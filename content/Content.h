#pragma once
// The scene data: every scene and every template of the game, built in code.
// RegisterAll registers them with a world; each scene's data has its own file.
namespace engine {
class World;
}

namespace content {

void RegisterAll(engine::World& world);

void RegisterCommonTemplates(engine::World& world);  // dialogs
void RegisterMenuScene(engine::World& world);
void RegisterAdSettingScene(engine::World& world);
void RegisterReadyScene(engine::World& world);       // with the new-plane panel
void RegisterShengJiScene(engine::World& world);
void RegisterGameScene(engine::World& world);        // with the run's templates
void RegisterShowcaseScene(engine::World& world);    // for tests only
void RegisterAdVideoTemplate(engine::World& world);  // the ad network's demonstration video

}  // namespace content
