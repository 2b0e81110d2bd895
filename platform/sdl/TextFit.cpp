/*
 * Turns a label into a request in window pixels, measures its broken lines with SDL_ttf at one
 * size, and retries at smaller sizes until they fit. FitRequestOf builds the request, FitText
 * drives the search, and LayOut does the work for each size tried. Nothing is kept between calls.
 */
#include "platform/sdl/TextFit.h"

#include <algorithm>
#include <cmath>

#include "engine/Translate.h"
#include "platform/sdl/LineBreaker.h"

namespace platform_sdl {

namespace {

int Width(TTF_Font* font, std::string_view s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(font, std::string(s).c_str(), &w, &h) != 0) return 0;
  return w;
}

// ICU's locale for the language the texts are in.
const char* BreakLocale() { return engine::translate::CurrentLanguage() == "zh" ? "zh" : "en"; }

}  // namespace

TextFitRequest FitRequestOf(const engine::DrawText& t, float scale) {
  // Box sides round down, and stop at 1 because 0 would mean no limit: 100.5 canvas pixels at
  // scale 1.5 give 150.
  auto pixels = [scale](float canvas) { return std::max(1, static_cast<int>(std::floor(canvas * scale))); };
  return {
      .text = t.text,
      .pixelSize = std::max(1, static_cast<int>(std::lround(t.fontSize * scale))),
      .minPixelSize = t.minFontSize > 0 ? std::max(1, static_cast<int>(std::lround(t.minFontSize * scale))) : 0,
      .boxWidth = pixels(std::abs(t.rect.w)),
      .boxHeight = pixels(std::abs(t.rect.h)),
      .wrap = t.wrap,
      .bold = t.bold,
  };
}

bool FitsBox(int w, int h, const TextFitRequest& r) {
  return (r.boxWidth <= 0 || w <= r.boxWidth) && (r.boxHeight <= 0 || h <= r.boxHeight);
}

int BoldReach(int pixelSize) { return std::max(1, (pixelSize + 12) / 24); }

TextFit LayOut(TTF_Font* font, const TextFitRequest& r, int pixelSize) {
  TextFit out;
  out.pixelSize = pixelSize;
  if (!font) return out;
  const int reach = r.bold ? BoldReach(pixelSize) : 0;
  auto measure = [font](std::string_view s) { return Width(font, s); };
  // Emboldening widens a finished line, so its reach comes off the wrap width first: a bold 40
  // pixel text in a 200 pixel box breaks at 198.
  out.lines = r.wrap && r.boxWidth > 0 ? BreakLines(r.text, std::max(1, r.boxWidth - reach), measure, BreakLocale())
                                       : std::string(r.text);
  // A trailing '\n' counts as one more, empty line, and empty text still has the height of one.
  int count = 0;
  for (size_t from = 0;; ++count) {
    size_t nl = out.lines.find('\n', from);
    std::string_view line = std::string_view(out.lines).substr(from, nl == std::string::npos ? nl : nl - from);
    out.w = std::max(out.w, Width(font, line));
    if (nl == std::string::npos) {
      ++count;
      break;
    }
    from = nl + 1;
  }
  if (out.w > 0) out.w += reach;
  // The wrapped renderer stacks the lines one line skip apart.
  out.h = TTF_FontHeight(font) + (count - 1) * TTF_FontLineSkip(font);
  out.fits = FitsBox(out.w, out.h, r);
  return out;
}

TextFit FitText(const TextFitRequest& r, const FontAt& font) {
  // A floor above the starting size drops to it, so the loop below does not run.
  const int floor = std::clamp(r.minPixelSize, 1, std::max(1, r.pixelSize));
  TextFit fit = LayOut(font(r.pixelSize), r, r.pixelSize);
  // Steps of about 4%, so a long label finds its size in a few dozen tries.
  for (int size = r.pixelSize; !fit.fits && size > floor;) {
    // From 60 this goes to 58, then 56; below 50 it goes down by one.
    size = std::max(floor, size - std::max(1, size / 25));
    fit = LayOut(font(size), r, size);
  }
  return fit;
}

}  // namespace platform_sdl
