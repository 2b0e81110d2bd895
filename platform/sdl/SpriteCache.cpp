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

SDL_Texture* SpriteCache::Rasterise(const std::string& file, int w, int h) {
  if (auto it = textures_.find(KeyView{file, w, h}); it != textures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture.get();
  }
  const std::string* svg = Source(file);
  if (!svg) return nullptr;
  SurfacePtr surface = RasteriseSvg(*svg, w, h);
  ++rasterCount_;
  TexturePtr tex(surface ? SDL_CreateTextureFromSurface(renderer_, surface.get()) : nullptr);
  if (!tex) {
    engine::log::WarnOnce("sdl-sprite-raster:" + file, "cannot rasterise " + file + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
  SDL_Texture* out = tex.get();
  textures_.emplace(Key{file, w, h}, Entry{std::move(tex), frame_});
  return out;
}

SDL_Texture* SpriteCache::Get(const std::string& file, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  const int w = std::min(width, kMaxSide), h = std::min(height, kMaxSide);
  // Steady frames find everything already there: no key is copied.
  auto req = requests_.find(KeyView{file, w, h});
  if (req == requests_.end()) req = requests_.emplace(Key{file, w, h}, Request{}).first;
  Request& r = req->second;
  if (r.last != frame_) r.run = r.last == frame_ - 1 ? r.run + 1 : 1;
  r.last = frame_;
  if (auto it = textures_.find(KeyView{file, w, h}); it != textures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture.get();
  }
  auto [miss, fresh] = lastMiss_.try_emplace(file, frame_);
  bool animating = !fresh && frame_ - miss->second <= kAnimatingWindow && r.run < kStillFrames;
  miss->second = frame_;
  if (animating) return Rasterise(file, CoarseSize(w), CoarseSize(h));
  return Rasterise(file, w, h);
}

void SpriteCache::EndFrame(int maxIdleFrames) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > maxIdleFrames)
      it = textures_.erase(it);
    else
      ++it;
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
