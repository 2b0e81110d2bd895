#pragma once
// Draws a frame in software onto a surface: no display, no video subsystem.
#include <string>

#include "engine/DrawList.h"
#include "platform/sdl/SdlHandles.h"

namespace platform_sdl {

// The frame drawn at width x height (letterboxed when the shape differs);
// nullptr with the reason in `error` when it cannot be drawn.
SurfacePtr RenderOffscreen(const engine::DrawList& list, const std::string& assetsRoot, int width, int height,
                           std::string& error);

// Writes a surface as PNG; false (with the reason) on failure.
bool SavePng(SDL_Surface* surface, const std::string& file, std::string& error);

}  // namespace platform_sdl
