#include "platform/sdl/SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "platform/sdl/SoftBlit.h"

namespace platform_sdl {

namespace {

// The formats SDL's software renderer copies fastest onto its window (see
// SoftwareBlitFormat); unknown where the renderer is another.
BlitFormats BlitFormatsOf(SDL_Renderer* renderer) {
  return {.opaque = SoftwareBlitFormat(renderer, true), .blended = SoftwareBlitFormat(renderer, false)};
}

}  // namespace

namespace {
// A size must be asked for in this many consecutive frames before it gets an
// exact raster while its file's size is changing.
constexpr int kStillFrames = 3;
// A miss this soon after the previous one for the same file means the size is animating.
constexpr long kAnimatingWindow = 10;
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

std::shared_ptr<const std::string> SpriteCache::Source(const std::string& file) {
  auto it = sources_.find(file);
  if (it == sources_.end()) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    if (in) ss << in.rdbuf();
    if (!in) engine::log::WarnOnce("sdl-sprite:" + file, "cannot read sprite file " + file);
    std::string text = ss.str();
    it = sources_.emplace(file, text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))).first;
  }
  return it->second;
}

SpriteImage SpriteCache::Image(Entry& e) {
  SpriteImage out;
  if (e.pending) return out;
  if (e.own) {
    out.texture = e.own.get();
    out.rect = {0, 0, e.w, e.h};
    out.opaque = e.opaque;
    out.part = out.rect;
    out.solid = e.solid;
    out.solidTexture = e.solidOwn.get();
  } else {
    static_cast<AtlasImage&>(out) = atlas_.Use(e.slot);
    out.part = e.part;
  }
  out.shown = e.shown;
  out.w = e.w;
  out.h = e.h;
  return out;
}

SpriteImage SpriteCache::Fallback(const std::string& file, int w, int h) {
  Entry* best = nullptr;
  double bestRatio = 0;
  for (auto it = textures_.lower_bound(KeyView{file, 0, 0}); it != textures_.end() && std::get<0>(it->first) == file;
       ++it) {
    Entry& e = it->second;
    if (e.pending || !(e.own || atlas_.Alive(e.slot))) continue;
    const double ratio = std::abs(std::log(double(e.w) * e.h / (double(w) * h)));
    if (!best || ratio < bestRatio) {
      best = &e;
      bestRatio = ratio;
    }
  }
  if (!best) {
    SpriteImage none;
    none.waiting = true;
    return none;
  }
  best->lastUsed = frame_;
  SpriteImage image = Image(*best);
  image.exact = false;
  return image;
}

namespace {

// A picture's fully opaque rectangle (see ReadyForOwnTexture) as a texture
// that is copied unblended; nullptr when it cannot be made.
TexturePtr SolidTexture(SDL_Renderer* renderer, SDL_Surface* inner) {
  TexturePtr t(TextureFromSurface(renderer, inner));
  if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_NONE);
  return t;
}

}  // namespace

bool SpriteCache::Store(Entry& e, const std::string& file, PreparedRaster raster) {
  e.pending = false;
  if (!raster.picture) {
    engine::log::WarnOnce("sdl-sprite-raster:" + file, "cannot rasterise " + file + ": " + raster.error);
    return false;
  }
  e.w = raster.w;
  e.h = raster.h;
  e.part = raster.part;
  e.shown = raster.shown;
  e.solid = raster.solid;
  if (!raster.ownReady) e.slot = atlas_.Add(raster.picture.get());
  if (e.slot) return true;
  // A texture of its own (the raster thread has got most rasters ready for one).
  if (!raster.ownReady && !ReadyForOwnTexture(raster, BlitFormatsOf(atlas_.renderer()))) return false;
  e.part = raster.part;
  e.own.reset(TextureFromSurface(atlas_.renderer(), raster.picture.get()));
  if (!e.own) {
    engine::log::WarnOnce("sdl-sprite-raster:" + file, "cannot rasterise " + file + ": " + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(e.own.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(e.own.get(), SDL_ScaleModeLinear);
  e.opaque = raster.opaque;
  if (raster.solidPicture) e.solidOwn = SolidTexture(atlas_.renderer(), raster.solidPicture.get());
  return true;
}

SpriteImage SpriteCache::Rasterise(const std::string& file, int w, int h, Later later) {
  auto it = textures_.find(KeyView{file, w, h});
  if (it != textures_.end()) {
    it->second.lastUsed = frame_;
    if (it->second.pending) return Fallback(file, w, h);
    if (SpriteImage image = Image(it->second)) return image;
    // Its atlas page was cleared: made again below.
  } else {
    if (!Source(file)) return {};
    it = textures_.emplace(Key{file, w, h}, Entry{}).first;
    it->second.lastUsed = frame_;
  }
  std::shared_ptr<const std::string> svg = Source(file);
  ++rasterCount_;
  if (later == Later::Always || (later == Later::Allowed && w * h >= kLaterPixels)) {
    it->second.pending = true;
    ++pending_;
    // The atlas's sizes never change, so asking it from the raster thread is safe.
    worker_.Submit({.file = file,
                    .w = w,
                    .h = h,
                    .svg = std::move(svg),
                    .trim = trim_,
                    .ownTexture = [&atlas = atlas_](int pw, int ph) { return !atlas.Accepts(pw, ph); },
                    .formats = BlitFormatsOf(atlas_.renderer()),
                    .textureMemory = TextureAccessFor(atlas_.renderer()) == SDL_TEXTUREACCESS_STREAMING});
    return Fallback(file, w, h);
  }
  if (!Store(it->second, file, PrepareRaster(*svg, w, h, trim_))) {
    Erase(it);
    return {};
  }
  return Image(it->second);
}

void SpriteCache::Adopt(const std::string& file, int w, int h, PreparedRaster raster) {
  if (!raster.picture || textures_.count(KeyView{file, w, h})) return;
  auto it = textures_.emplace(Key{file, w, h}, Entry{}).first;
  it->second.lastUsed = frame_;
  ++rasterCount_;
  if (!Store(it->second, file, std::move(raster))) Erase(it);
}

void SpriteCache::Collect(bool wait) {
  if (pending_ == 0) return;
  if (wait) worker_.WaitIdle();
  for (RasterWorker::Done& done : worker_.TakeDone()) arrived_.push_back(std::move(done));
  // Each raster handed over costs about its pixels' worth of copying: the
  // first every frame, then more only within the frame's share.
  while (!arrived_.empty()) {
    RasterWorker::Done& done = arrived_.front();
    const long pixels = HandOverPixels(done.raster);
    if (!wait && handed_ > 0 && handed_ + pixels > kHandOverPixels) break;
    handed_ += pixels;
    --pending_;
    evictTextures_.Recheck();  // no longer counted as in use while on its way
    auto it = textures_.find(KeyView{done.file, done.w, done.h});
    if (it != textures_.end() && it->second.pending && !Store(it->second, done.file, std::move(done.raster)))
      Erase(it);  // (not found or not pending: evicted meanwhile)
    arrived_.pop_front();
  }
}

long SpriteCache::HandOverPixels(const PreparedRaster& raster) {
  if (!raster.picture) return 0;
  long pixels = long(raster.picture->w) * raster.picture->h;
  if (raster.solidPicture) pixels += long(raster.solidPicture->w) * raster.solidPicture->h;
  return pixels;
}

SpriteImage SpriteCache::Get(const std::string& file, int width, int height, Later later) {
  if (width <= 0 || height <= 0) return {};
  const int w = std::min(width, kMaxSide), h = std::min(height, kMaxSide);
  // Steady frames find everything already there: no key is copied.
  auto req = requests_.find(KeyView{file, w, h});
  if (req == requests_.end()) req = requests_.emplace(Key{file, w, h}, Request{}).first;
  Request& r = req->second;
  const long asked = r.last;  // -1 when new
  if (r.last != frame_) r.run = r.last == frame_ - 1 ? r.run + 1 : 1;
  r.last = frame_;
  if (r.erasedBefore != erased_) {
    r.entry = textures_.find(KeyView{file, w, h});
    if (r.entry != textures_.end()) r.erasedBefore = erased_;
  }
  if (auto it = r.entry; r.erasedBefore == erased_) {
    it->second.lastUsed = frame_;
    if (it->second.pending) return Fallback(file, w, h);
    if (SpriteImage image = Image(it->second)) return image;
    return Rasterise(file, w, h, later);  // its atlas page was cleared: the same size again
  }
  auto [miss, fresh] = lastMiss_.try_emplace(file, Miss{frame_, false});
  // A size asked for again after frames at another is no animation: a
  // picture moving across the window changes size by a pixel as its edges
  // round (one frame 960 tall, the next 961, then 960 again), and each size
  // gets its exact raster. Nor are two sizes first asked for in one frame
  // (two tiles of a scrolling ground, a pixel apart as their edges round):
  // a miss in the frame of the file's last takes that one's answer.
  const bool returning = asked >= 0 && asked < frame_ - 1;
  const bool sameFrame = !fresh && miss->second.frame == frame_;
  bool animating = !fresh && !returning && r.run < kStillFrames &&
                   (sameFrame ? miss->second.animating : frame_ - miss->second.frame <= kAnimatingWindow);
  miss->second = {frame_, animating};
  if (animating) return Rasterise(file, CoarseSize(w), CoarseSize(h), later);
  return Rasterise(file, w, h, later);
}

void SpriteCache::EndFrame(int maxIdleFrames) {
  // A raster on its way is kept until it arrives.
  evictTextures_(textures_, frame_, maxIdleFrames, [this](const Entry& e) { return e.pending ? frame_ : e.lastUsed; },
                 [this](Entry& e) {
                   atlas_.Free(e.slot);
                   ++erased_;
                 });
  handed_ = 0;
  evictRequests_(requests_, frame_, kAnimatingWindow, [](const Request& r) { return r.last; });
  ++frame_;
}

}  // namespace platform_sdl
