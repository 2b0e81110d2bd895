#pragma once
// Whether two draw lists would draw the same pixels, so a still screen can
// skip drawing and presenting altogether.
#include "engine/DrawList.h"

namespace platform_sdl {

bool SameFrame(const engine::DrawList& a, const engine::DrawList& b);

}  // namespace platform_sdl
