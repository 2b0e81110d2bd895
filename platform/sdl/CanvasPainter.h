#pragma once
// Draws a frame's draw list onto an SDL renderer: the canvas letterboxed into
// the target, every item scaled to the target's own pixels (sprites
// rasterised at that size, text rendered at that size), black bars around.
// Shared by the window and the offscreen screenshot renderer.
#include <memory>
#include <string>

#include "engine/DrawList.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/RoundedRect.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"

namespace platform_sdl {

struct FontFace;

class CanvasPainter {
 public:
  // Sprites come from their files; one with no file is looked up by its
  // resource path under `assetsRoot`.
  CanvasPainter(SDL_Renderer* renderer, const FontFace& font, std::string assetsRoot = "");

  // Draws the whole target: bars, the canvas's clear colour, then the items
  // in order, each clipped to the canvas and to its own clip rectangle.
  void Draw(const engine::DrawList& list, const Letterbox& box);
  // Ends a frame for the caches (evicts what has not been drawn for a while).
  void EndFrame();

  SpriteCache& sprites() { return sprites_; }
  TextCache& texts() { return texts_; }

 private:
  void DrawOne(const engine::DrawSprite& s);
  void DrawOne(const engine::DrawRect& r);
  void DrawOne(const engine::DrawText& t);
  void SetClip(const SDL_Rect& clip);

  SDL_Renderer* renderer_;
  std::string assetsRoot_;
  SpriteCache sprites_;
  TextCache texts_;
  Geometry geometry_;
  Letterbox box_;
  SDL_Rect clip_{0, 0, 0, 0};
};

}  // namespace platform_sdl
