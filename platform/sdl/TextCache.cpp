#include "platform/sdl/TextCache.h"

#include <algorithm>

#include "engine/Log.h"

namespace platform_sdl {

TextCache::TextCache(SDL_Renderer* renderer, std::string fontFile, int faceIndex)
    : renderer_(renderer), fontFile_(std::move(fontFile)), faceIndex_(faceIndex) {}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  FontEntry& entry = fonts_[{pixelSize, bold}];
  entry.lastUsed = frame_;
  FontPtr& slot = entry.font;
  if (!slot) {
    slot.reset(TTF_OpenFontIndex(fontFile_.c_str(), pixelSize, faceIndex_));
    if (!slot) {
      engine::log::WarnOnce("sdl-font", "cannot open font " + fontFile_ + ": " + TTF_GetError());
      return nullptr;
    }
    // The family has no bold face; SDL_ttf emboldens the outlines.
    if (bold) TTF_SetFontStyle(slot.get(), TTF_STYLE_BOLD);
    TTF_SetFontHinting(slot.get(), TTF_HINTING_LIGHT);
  }
  return slot.get();
}

TextTexture TextCache::Get(const TextKey& key) {
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second.lastUsed = frame_;
    return {it->second.texture.get(), it->second.w, it->second.h};
  }
  TTF_Font* font = Font(std::clamp(key.pixelSize, 1, 1000), key.bold);
  if (!font || key.text.empty()) return {};
  TTF_SetFontWrappedAlign(font, key.lineAlign);
  SDL_Color fg{static_cast<Uint8>(key.rgba >> 24), static_cast<Uint8>(key.rgba >> 16),
               static_cast<Uint8>(key.rgba >> 8), 255};
  SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), fg, static_cast<Uint32>(key.wrapWidth)));
  ++renderCount_;
  TexturePtr tex(surface ? SDL_CreateTextureFromSurface(renderer_, surface.get()) : nullptr);
  if (!tex) {
    engine::log::WarnOnce("sdl-text:" + key.text, "cannot render text \"" + key.text + "\": " + SDL_GetError());
    return {};
  }
  SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(tex.get(), static_cast<Uint8>(key.rgba & 0xFF));
  TextTexture out{tex.get(), surface->w, surface->h};
  textures_.emplace(key, Entry{std::move(tex), surface->w, surface->h, frame_});
  return out;
}

void TextCache::EndFrame(int maxIdleFrames) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > maxIdleFrames)
      it = textures_.erase(it);
    else
      ++it;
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
