#pragma once
// How a label's text is laid out in its rectangle: broken into lines
// (LineBreaker) when it wraps, and drawn smaller when it would not fit, step
// by step down to the label's floor size, so that no text is clipped and none
// spills over its neighbours. Pixel sizes are window pixels.
#include <functional>
#include <string>
#include <string_view>

#include <SDL_ttf.h>

#include "engine/DrawList.h"

namespace platform_sdl {

// The font at a pixel size (nullptr when it cannot be opened).
using FontAt = std::function<TTF_Font*(int pixelSize)>;

struct TextFitRequest {
  std::string_view text;  // '\n' breaks lines
  int pixelSize = 0;
  int minPixelSize = 0;   // the floor; at or above pixelSize: no shrinking
  int boxWidth = 0;       // the rectangle; 0 on either: no limit that way
  int boxHeight = 0;
  bool wrap = true;       // break lines to the box width
  bool bold = false;
};

struct TextFit {
  int pixelSize = 0;
  std::string lines;      // the text with its line ends
  int w = 0, h = 0;       // the pixels it takes (as the renderer draws it)
  bool fits = false;      // w and h within the box (false: even at the floor)
};

// Whether w x h pixels lie within the request's box.
bool FitsBox(int w, int h, const TextFitRequest& r);

// The request for a drawn text shown at `scale` window pixels per canvas
// pixel, as the painter makes it (the text itself is not copied: `t` must
// outlive the request).
TextFitRequest FitRequestOf(const engine::DrawText& t, float scale);

// How far the light synthetic bold reaches right: one pixel for body text in
// the default window, two at full canvas size.
int BoldReach(int pixelSize);

// The lines and size of the text at exactly that pixel size.
TextFit LayOut(TTF_Font* font, const TextFitRequest& request, int pixelSize);

// The largest pixel size from request.pixelSize down to the floor at which
// the text fits, and its layout; the floor's layout when none fits.
TextFit FitText(const TextFitRequest& request, const FontAt& font);

}  // namespace platform_sdl
