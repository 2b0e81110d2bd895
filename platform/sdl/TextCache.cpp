#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/Log.h"
#include "platform/sdl/TextFit.h"

namespace platform_sdl {

namespace {

// A lighter synthetic bold than SDL_ttf's (which swells the outlines and fills
// dense characters such as 删 into a blob at small sizes): the glyphs drawn
// again 1..reach pixels to the right, keeping the highest coverage.
SurfacePtr Embolden(SDL_Surface* src, int reach) {
  SurfacePtr in(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!in) return nullptr;
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, in->w + reach, in->h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) return nullptr;
  SDL_LockSurface(in.get());
  SDL_LockSurface(out.get());
  for (int y = 0; y < out->h; ++y) {
    const auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(in->pixels) + y * in->pitch);
    auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < out->w; ++x) {
      Uint32 best = 0;
      for (int k = 0; k <= reach; ++k) {
        int sx = x - k;
        if (sx < 0 || sx >= in->w) continue;
        if ((s[sx] >> 24) > (best >> 24)) best = s[sx];
      }
      d[x] = best;
    }
  }
  SDL_UnlockSurface(out.get());
  SDL_UnlockSurface(in.get());
  return out;
}

}  // namespace

TextCache::TextCache(TextureAtlas& atlas, std::string fontFile, int faceIndex)
    : atlas_(atlas), fontFile_(std::move(fontFile)), faceIndex_(faceIndex) {}

TTF_Font* TextCache::Font(int pixelSize) {
  FontEntry& entry = fonts_[pixelSize];
  entry.lastUsed = frame_;
  FontPtr& slot = entry.font;
  if (!slot) {
    slot.reset(TTF_OpenFontIndex(fontFile_.c_str(), pixelSize, faceIndex_));
    if (!slot) {
      engine::log::WarnOnce("sdl-font", "cannot open font " + fontFile_ + ": " + TTF_GetError());
      return nullptr;
    }
    TTF_SetFontHinting(slot.get(), TTF_HINTING_LIGHT);
  }
  return slot.get();
}

TTF_Font* TextCache::Measurer(int pixelSize) {
  if (!measurer_) {
    measurer_.reset(TTF_OpenFontIndex(fontFile_.c_str(), pixelSize, faceIndex_));
    if (!measurer_) return nullptr;
    TTF_SetFontHinting(measurer_.get(), TTF_HINTING_LIGHT);
  }
  return TTF_SetFontSize(measurer_.get(), pixelSize) == 0 ? measurer_.get() : nullptr;
}

TextTexture TextCache::Image(Entry& e) {
  if (e.own) return {e.own.get(), {0, 0, e.w, e.h}, e.w, e.h};
  AtlasImage image = atlas_.Use(e.slot);
  if (!image) return {};
  return {image.texture, image.rect, e.w, e.h};
}

bool TextCache::Render(const TextKey& key, Entry& e) {
  const int pixelSize = std::clamp(key.pixelSize, 1, 1000);
  if (key.text.empty()) return false;
  // Too large for its box: the largest size down to the floor that fits.
  TextFitRequest request{.text = key.text, .pixelSize = pixelSize, .minPixelSize = key.minPixelSize,
                         .boxWidth = key.wrapWidth > 0 ? key.wrapWidth : key.boxWidth, .boxHeight = key.boxHeight,
                         .wrap = key.wrapWidth > 0, .bold = key.bold};
  TTF_Font* font = Font(pixelSize);
  if (!font) return false;
  TextFit fit = LayOut(font, request, pixelSize);
  if (!fit.fits && key.minPixelSize > 0 && key.minPixelSize < pixelSize) {
    const int size = FitText(request, [this](int s) { return Measurer(s); }).pixelSize;
    font = Font(size);
    if (!font) return false;
    // Laid out again in the face that draws it (the sizes were tried in one
    // resized face), so the lines are exactly those it renders.
    fit = LayOut(font, request, size);
  }
  TTF_SetFontWrappedAlign(font, key.lineAlign);
  SDL_Color fg{static_cast<Uint8>(key.rgba >> 24), static_cast<Uint8>(key.rgba >> 16),
               static_cast<Uint8>(key.rgba >> 8), 255};
  // The family has no bold face (see Embolden).
  const int reach = key.bold ? BoldReach(fit.pixelSize) : 0;
  SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, fit.lines.c_str(), fg, 0));
  if (surface && reach > 0) surface = Embolden(surface.get(), reach);
  ++renderCount_;
  if (surface) {
    e.w = surface->w;
    e.h = surface->h;
    e.slot = atlas_.Add(surface.get());
    if (e.slot) return true;
    e.own.reset(SDL_CreateTextureFromSurface(atlas_.renderer(), surface.get()));
  }
  if (!e.own) {
    engine::log::WarnOnce("sdl-text:" + key.text, "cannot render text \"" + key.text + "\": " + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(e.own.get(), SDL_BLENDMODE_BLEND);
  return true;
}

TextTexture TextCache::Get(const TextKey& key) {
  auto it = textures_.find(key);
  if (it != textures_.end()) {
    it->second.lastUsed = frame_;
    if (TextTexture t = Image(it->second); t.texture) return t;
    // Its atlas page was cleared: rendered again below.
  } else {
    if (key.text.empty()) return {};
    it = textures_.emplace(key, Entry{}).first;
    it->second.lastUsed = frame_;
  }
  if (!Render(key, it->second)) {
    textures_.erase(it);
    return {};
  }
  return Image(it->second);
}

void TextCache::EndFrame(int maxIdleFrames) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > maxIdleFrames) {
      atlas_.Free(it->second.slot);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    if (frame_ - it->second.lastUsed > maxIdleFrames)
      it = fonts_.erase(it);
    else
      ++it;
  }
  ++frame_;
}

}  // namespace platform_sdl
