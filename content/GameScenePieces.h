#pragma once
// The pieces of the flight run's scene data, one file each: the world's
// templates (planes, pickups, enemies, explosion, decorations, landmarks), the
// run's UI templates (flying icons, end and pause panels) and the scene itself.
#include <string>

#include "engine/Math.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class World;
}  // namespace engine

namespace content::gamescene {

// Drawing order of the run's world sprites, back to front.
inline constexpr int kSortGround = -100;
inline constexpr int kSortLandmark = 0;
inline constexpr int kSortCar = 1;
inline constexpr int kSortDecoration = 10;
inline constexpr int kSortPickup = 20;  // stars, lightning, enemies
inline constexpr int kSortFlame = 29;
inline constexpr int kSortPlayer = 30;
inline constexpr int kSortBoom = 40;

// A sprite on a world object; size in world units ({0, 0}: the picture's own size).
engine::SpriteRenderer& AddSprite(engine::World& w, engine::GameObject& obj, const std::string& path,
                                  engine::Vec2 size, int sortingOrder, engine::Vec2 pivot = {0.5f, 0.5f});

void RegisterWorldTemplates(engine::World& world);
// Loads the pictures of what comes up mid-run (pickups, enemies, the
// explosion) with the scene.
void LoadRunPictures(engine::World& world);
void RegisterUiTemplates(engine::World& world);

}  // namespace content::gamescene
