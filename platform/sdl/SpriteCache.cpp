#include "platform/sdl/SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "platform/sdl/SvgRaster.h"

namespace platform_sdl {

namespace {
// A size must be asked for in this many consecutive frames before it gets an
// exact raster while its file's size is changing.
constexpr int kStillFrames = 3;
// A miss this soon after the previous one for the same file means the size is animating.
constexpr long kAnimatingWindow = 10;
// Textures larger than this on either side are not made (a sprite scaled far
// beyond the window); the largest allowed is drawn scaled instead.
constexpr int kMaxSide = 4096;
}  // namespace

int CoarseSize(int n) {
  if (n <= 32) return n;
  const double step = std::pow(2.0, 1.0 / 12);  // about 6 % per step
  auto size = [&](int k) { return static_cast<int>(std::ceil(32.0 * std::pow(step, k) - 1e-6)); };
  // The first step that reaches n; starting just below the estimate keeps
  // every step a fixed point despite rounding.
  int k = std::max(0, static_cast<int>(std::log(n / 32.0) / std::log(step)) - 1);
  while (size(k) < n) ++k;
  return size(k);
}

namespace {
// Whether every pixel is fully opaque (a background), so it may be drawn without blending.
bool Opaque(SDL_Surface* s) {
  if (!s->format->Amask) return true;
  SurfacePtr argb(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb || SDL_LockSurface(argb.get()) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < argb->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x)
      if ((row[x] >> 24) != 0xFF) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(argb.get());
  return opaque;
}
}  // namespace

namespace {
// The smallest rectangle holding every pixel that is not fully transparent,
// grown by one transparent pixel where there is room; the whole picture
// when nothing is transparent at its edges (or everything is).
SDL_Rect Content(SDL_Surface* s) {
  SDL_Rect all{0, 0, s->w, s->h};
  if (!s->format->Amask || s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return all;
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if (!(row[x] & s->format->Amask)) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  SDL_UnlockSurface(s);
  if (x1 < 0) return all;
  x0 = std::max(x0 - 1, 0);
  y0 = std::max(y0 - 1, 0);
  x1 = std::min(x1 + 1, s->w - 1);
  y1 = std::min(y1 + 1, s->h - 1);
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}
}  // namespace

const std::string* SpriteCache::Source(const std::string& file) {
  auto it = sources_.find(file);
  if (it == sources_.end()) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    if (in) ss << in.rdbuf();
    if (!in) engine::log::WarnOnce("sdl-sprite:" + file, "cannot read sprite file " + file);
    it = sources_.emplace(file, ss.str()).first;
  }
  return it->second.empty() ? nullptr : &it->second;
}

SpriteImage SpriteCache::Image(Entry& e) {
  SpriteImage out;
  if (e.own) {
    out.texture = e.own.get();
    out.rect = {0, 0, e.w, e.h};
    out.opaque = e.opaque;
    out.part = out.rect;
  } else {
    static_cast<AtlasImage&>(out) = atlas_.Use(e.slot);
    out.part = e.part;
  }
  out.w = e.w;
  out.h = e.h;
  return out;
}

bool SpriteCache::Make(Entry& e, const std::string& file, int w, int h) {
  const std::string* svg = Source(file);
  if (!svg) return false;
  SurfacePtr surface = RasteriseSvg(*svg, w, h);
  ++rasterCount_;
  if (!surface) {
    engine::log::WarnOnce("sdl-sprite-raster:" + file, "cannot rasterise " + file + ": " + SDL_GetError());
    return false;
  }
  e.w = surface->w;
  e.h = surface->h;
  e.part = {0, 0, e.w, e.h};
  if (trim_) {
    e.part = Content(surface.get());
    if (e.part.w < e.w || e.part.h < e.h) {
      SurfacePtr cut(SDL_CreateRGBSurfaceWithFormat(0, e.part.w, e.part.h, 32, surface->format->format));
      if (cut) {
        SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(surface.get(), &e.part, cut.get(), nullptr);
        e.slot = atlas_.Add(cut.get());
        if (e.slot) return true;
        SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
      }
      e.part = {0, 0, e.w, e.h};
    }
  }
  e.slot = atlas_.Add(surface.get());
  if (e.slot) return true;
  e.own.reset(SDL_CreateTextureFromSurface(atlas_.renderer(), surface.get()));
  if (!e.own) {
    engine::log::WarnOnce("sdl-sprite-raster:" + file, "cannot rasterise " + file + ": " + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(e.own.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(e.own.get(), SDL_ScaleModeLinear);
  e.opaque = Opaque(surface.get());
  return true;
}

SpriteImage SpriteCache::Rasterise(const std::string& file, int w, int h) {
  auto it = textures_.find(KeyView{file, w, h});
  if (it != textures_.end()) {
    it->second.lastUsed = frame_;
    if (SpriteImage image = Image(it->second)) return image;
    // Its atlas page was cleared: made again below.
  } else {
    if (!Source(file)) return {};
    it = textures_.emplace(Key{file, w, h}, Entry{}).first;
    it->second.lastUsed = frame_;
  }
  if (!Make(it->second, file, w, h)) {
    textures_.erase(it);
    return {};
  }
  return Image(it->second);
}

SpriteImage SpriteCache::Get(const std::string& file, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const int w = std::min(width, kMaxSide), h = std::min(height, kMaxSide);
  // Steady frames find everything already there: no key is copied.
  auto req = requests_.find(KeyView{file, w, h});
  if (req == requests_.end()) req = requests_.emplace(Key{file, w, h}, Request{}).first;
  Request& r = req->second;
  if (r.last != frame_) r.run = r.last == frame_ - 1 ? r.run + 1 : 1;
  r.last = frame_;
  if (auto it = textures_.find(KeyView{file, w, h}); it != textures_.end()) {
    it->second.lastUsed = frame_;
    if (SpriteImage image = Image(it->second)) return image;
    return Rasterise(file, w, h);  // its atlas page was cleared: the same size again
  }
  auto [miss, fresh] = lastMiss_.try_emplace(file, frame_);
  bool animating = !fresh && frame_ - miss->second <= kAnimatingWindow && r.run < kStillFrames;
  miss->second = frame_;
  if (animating) return Rasterise(file, CoarseSize(w), CoarseSize(h));
  return Rasterise(file, w, h);
}

void SpriteCache::EndFrame(int maxIdleFrames) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > maxIdleFrames) {
      atlas_.Free(it->second.slot);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = requests_.begin(); it != requests_.end();) {
    if (it->second.last < frame_ - 1)
      it = requests_.erase(it);
    else
      ++it;
  }
  ++frame_;
}

}  // namespace platform_sdl
