#pragma once
// Whether two draw lists would draw the same pixels, so a still screen can
// skip drawing and presenting altogether.
//
// `slack` (canvas pixels) lets rectangles differ by at most that much on each
// edge and still count as the same picture. The window passes half a window
// pixel: something that drifts slowly (a menu's clouds) is then drawn again
// only once it has moved by half a pixel since it was last drawn, never
// further from where it is than rounding it to the nearest pixel would put
// it. Everything else (pictures, order, turns, colours, texts) must match.
#include "engine/DrawList.h"

namespace platform_sdl {

bool SameFrame(const engine::DrawList& a, const engine::DrawList& b, float slack = 0);

}  // namespace platform_sdl
