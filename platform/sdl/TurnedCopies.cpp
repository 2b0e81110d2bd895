#include "platform/sdl/TurnedCopies.h"

#include <algorithm>
#include <cmath>


namespace platform_sdl {

namespace {

// Kept pictures larger than this (a large picture turned) are not kept.
constexpr int kMaxKeptPixels = 1024 * 1024;
// Nor more pictures than these pixels in all (8 MB): a sprite spinning
// through every angle again and again is drawn directly once they are taken.
constexpr long kMaxAllKeptPixels = 2048L * 1024;
// A turn seen once and not again within this many frames is forgotten.
constexpr long kSeenOnceFrames = 30;

// The format the renderer turns a picture into: the picture's own where it
// is turned whole at its own size, else 32-bit ARGB.
Uint32 TurnedFormat(SDL_Texture* texture, const SDL_Rect& rect, int w, int h) {
  Uint32 format = 0;
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, &format, nullptr, &tw, &th);
  const bool whole = rect.x == 0 && rect.y == 0 && rect.w == tw && rect.h == th && rect.w == w && rect.h == h;
  const bool fit = SDL_BITSPERPIXEL(format) == 32 && SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888 &&
                   SDL_ISPIXELFORMAT_ALPHA(format);
  return whole && fit ? format : Uint32(SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

bool TurnedCopies::Make(Entry& e, const Turn& turn, double degrees, SDL_FPoint centre) {
  // The renderer draws at whole pixels: the drawn rectangle's corner and
  // size are truncated, the turned picture lands around the centre.
  const int w = static_cast<int>(turn.dst.w), h = static_cast<int>(turn.dst.h);
  double reach = 0;
  for (int cx : {0, w})
    for (int cy : {0, h}) reach = std::max(reach, std::hypot(double(cx - centre.x), double(cy - centre.y)));
  const int x0 = static_cast<int>(std::ceil(reach - centre.x)) + 2, y0 = static_cast<int>(std::ceil(reach - centre.y)) + 2;
  const int tw = x0 + static_cast<int>(std::ceil(centre.x + reach)) + 2;
  const int th = y0 + static_cast<int>(std::ceil(centre.y + reach)) + 2;
  if (tw <= 0 || th <= 0 || tw * th > kMaxKeptPixels || keptPixels_ + tw * th > kMaxAllKeptPixels) return false;
  TexturePtr target(SDL_CreateTexture(renderer_, TurnedFormat(turn.texture, turn.rect, w, h),
                                      SDL_TEXTUREACCESS_TARGET, tw, th));
  if (!target) return false;

  SDL_Texture* before = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip{0, 0, 0, 0};
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(turn.texture, &mode);

  bool made = SDL_SetRenderTarget(renderer_, target.get()) == 0;
  if (made) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Without blending the renderer puts the turned pixels there as they
    // are, alpha and all; tint and fade apply when the picture is copied.
    SDL_SetTextureBlendMode(turn.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(turn.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(turn.texture, 255);
    const SDL_FRect at{float(x0), float(y0), turn.dst.w, turn.dst.h};
    made = SDL_RenderCopyExF(renderer_, turn.texture, &turn.rect, &at, degrees, &centre,
                             static_cast<SDL_RendererFlip>(turn.flip)) == 0;
    SDL_RenderFlush(renderer_);
    SDL_SetTextureBlendMode(turn.texture, mode);
  }
  SDL_SetRenderTarget(renderer_, before);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  SDL_SetRenderDrawColor(renderer_, r, g, b, a);
  if (!made) return false;
  SDL_SetTextureBlendMode(target.get(), SDL_BLENDMODE_BLEND);
  e.texture = std::move(target);
  e.x = x0;
  e.y = y0;
  e.pixels = tw * th;
  keptPixels_ += e.pixels;
  ++made_;
  return true;
}

void TurnedCopies::Draw(const Turn& turn) {
  const double degrees = std::round(turn.degrees * 16) / 16;
  const SDL_FPoint centre{std::round(turn.centre.x * 64) / 64, std::round(turn.centre.y * 64) / 64};
  const KeyView key{turn.file,
                    turn.rect.w,
                    turn.rect.h,
                    static_cast<int>(turn.dst.w),
                    static_cast<int>(turn.dst.h),
                    static_cast<int>(std::lround(degrees * 16)),
                    static_cast<int>(std::lround(centre.x * 64)),
                    static_cast<int>(std::lround(centre.y * 64)),
                    turn.flip};
  auto it = kept_.find(key);
  if (it == kept_.end()) it = kept_.emplace(Key(key), Entry{.firstSeen = frame_}).first;
  Entry& e = it->second;
  e.lastUsed = frame_;
  // A picture that cannot be made is not tried again until it goes idle.
  if (!e.texture && e.firstSeen >= 0 && e.firstSeen != frame_ && !Make(e, turn, degrees, centre)) e.firstSeen = -1;
  if (e.texture) {
    SDL_SetTextureColorMod(e.texture.get(), turn.color.r, turn.color.g, turn.color.b);
    SDL_SetTextureAlphaMod(e.texture.get(), turn.color.a);
    int tw = 0, th = 0;
    SDL_QueryTexture(e.texture.get(), nullptr, nullptr, &tw, &th);
    const SDL_Rect to{static_cast<int>(turn.dst.x) - e.x, static_cast<int>(turn.dst.y) - e.y, tw, th};
    SDL_RenderCopy(renderer_, e.texture.get(), nullptr, &to);
    return;
  }
  SDL_SetTextureColorMod(turn.texture, turn.color.r, turn.color.g, turn.color.b);
  SDL_SetTextureAlphaMod(turn.texture, turn.color.a);
  SDL_RenderCopyExF(renderer_, turn.texture, &turn.rect, &turn.dst, degrees, &centre,
                    static_cast<SDL_RendererFlip>(turn.flip));
}

void TurnedCopies::EndFrame(int maxIdleFrames) {
  const long seenOnce = std::min<long>(maxIdleFrames, kSeenOnceFrames);
  for (auto it = kept_.begin(); it != kept_.end();) {
    const Entry& e = it->second;
    if (frame_ - e.lastUsed > (e.texture ? maxIdleFrames : seenOnce)) {
      keptPixels_ -= e.pixels;
      it = kept_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace platform_sdl
