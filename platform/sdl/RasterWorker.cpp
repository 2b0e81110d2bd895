/*
 * Turns SVG text into ready pictures on background threads. Submit queues a job, Loop takes it and
 * runs PrepareRaster and, if the job wants a texture of its own, ReadyForOwnTexture, and TakeDone
 * hands over what is finished. The drawing runs without the lock; mutex_ guards the queue, the
 * results, the busy count and the stop flag that the threads share.
 */
#include "platform/sdl/RasterWorker.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/sdl/LargePages.h"
#include "platform/sdl/SvgRaster.h"

namespace platform_sdl {

namespace {

// A failed conversion or lock answers false, so the picture is treated as one that needs blending.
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

// The visible part grown by one transparent pixel where there is room; the
// whole picture when nothing is transparent at its edges (or everything is).
SDL_Rect Content(SDL_Rect shown, int w, int h) {
  // For example, {10, 0, 20, 30} shown in a 100 x 30 picture gives {9, 0, 22, 30}: a pixel more at
  // left and right, none at top and bottom, where the edge is reached.
  if (shown.w <= 0 || shown.h <= 0) return {0, 0, w, h};
  const int x0 = std::max(shown.x - 1, 0), y0 = std::max(shown.y - 1, 0);
  const int x1 = std::min(shown.x + shown.w, w - 1), y1 = std::min(shown.y + shown.h, h - 1);
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The largest rectangle of fully opaque pixels (w = 0 when there is none):
// each row's run of opaque pixels upwards is a histogram, and its largest
// rectangle is found with a stack of rising bars.
SDL_Rect SolidInside(SDL_Surface* s) {
  SDL_Rect best{0, 0, 0, 0};
  if (!s->format->Amask || s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return best;
  const Uint32 amask = s->format->Amask;
  std::vector<int> height(s->w + 1, 0), stack;
  long bestArea = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) height[x] = (row[x] & amask) == amask ? height[x] + 1 : 0;
    stack.clear();
    for (int x = 0; x <= s->w; ++x) {  // height[w] stays 0: every bar ends there
      // A bar ends where one no higher follows; its rectangle reaches back to just after the next
      // lower bar left on the stack. With heights 2, 3, 1, at x = 2 the 3 gives 3 x 1 = 3 and then
      // the 2 gives 2 x 2 = 4, the best.
      while (!stack.empty() && height[stack.back()] >= height[x]) {
        const int h = height[stack.back()];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        if (long(h) * (x - left) > bestArea) {
          bestArea = long(h) * (x - left);
          best = {left, y - h + 1, x - left, h};
        }
      }
      stack.push_back(x);
    }
  }
  SDL_UnlockSurface(s);
  return best;
}

}  // namespace

PreparedRaster PrepareRaster(const std::string& svg, int w, int h, bool trim) {
  PreparedRaster out;
  SurfacePtr surface = RasteriseSvg(svg, w, h);
  if (!surface) {
    out.error = SDL_GetError();
    return out;
  }
  out.w = surface->w;
  out.h = surface->h;
  out.part = {0, 0, out.w, out.h};
  out.shown = VisibleBounds(surface.get());
  if (trim) {
    SDL_Rect part = Content(out.shown, out.w, out.h);
    if (part.w < out.w || part.h < out.h) {
      // If the cut cannot be made, the whole picture is used instead of failing the job.
      SurfacePtr cut(SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, surface->format->format));
      if (cut) {
        // Without blending the copy keeps colour and alpha as they are, rather than mixing them
        // into the empty cut.
        SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(surface.get(), &part, cut.get(), nullptr);
        out.part = part;
        out.picture = std::move(cut);
        return out;  // transparent margins: not opaque
      }
    }
  }
  out.opaque = Opaque(surface.get());
  if (!trim && !out.opaque && out.w * out.h >= kSolidPixels) out.solid = SolidInside(surface.get());
  out.picture = std::move(surface);
  return out;
}

// The fields of `r` change only at the end, so on false its picture and part still belong together
// and it can be used as it was.
bool ReadyForOwnTexture(PreparedRaster& r, const BlitFormats& formats) {
  if (!r.picture) return false;
  SurfacePtr picture;
  SDL_Surface* from = r.picture.get();
  if (r.part.w < r.w || r.part.h < r.h) {
    // The cut is put back in place, the margins transparent.
    picture.reset(SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, from->format->format));
    if (!picture) return false;
    SDL_FillRect(picture.get(), nullptr, 0);
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_Rect at = r.part;
    SDL_BlitSurface(from, nullptr, picture.get(), &at);
    from = picture.get();
  }
  const Uint32 format = r.opaque ? formats.opaque : formats.blended;
  if (format != SDL_PIXELFORMAT_UNKNOWN && format != from->format->format) {
    // The conversion runs before reset frees the old surface, which `from` may point to.
    picture.reset(SDL_ConvertSurfaceFormat(from, format, 0));
    if (!picture) return false;
    from = picture.get();
  }
  SurfacePtr solid;
  if (r.solid.w * r.solid.h >= kSolidPixels) {
    const Uint32 opaque = formats.opaque == SDL_PIXELFORMAT_UNKNOWN ? Uint32(SDL_PIXELFORMAT_RGB888) : formats.opaque;
    solid.reset(SDL_CreateRGBSurfaceWithFormat(0, r.solid.w, r.solid.h, 32, opaque));
    if (!solid) return false;
    // The rectangle holds only fully opaque pixels, so a plain copy into a format without alpha
    // loses nothing.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_Rect inside = r.solid;
    const bool copied = SDL_BlitSurface(from, &inside, solid.get(), nullptr) == 0;
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
    if (!copied) solid.reset();  // drawn blended as a whole instead
  }
  if (picture) r.picture = std::move(picture);
  SDL_SetSurfaceBlendMode(r.picture.get(), SDL_BLENDMODE_BLEND);
  r.part = {0, 0, r.w, r.h};
  r.solidPicture = std::move(solid);
  r.ownReady = true;
  return true;
}

// Queued jobs are dropped, but one being drawn is finished first. The joins come after the lock is
// released, because a thread needs it to store its result and see stop_.
RasterWorker::~RasterWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : running_) t.join();
}

void RasterWorker::Submit(Job job) {
  {
    std::lock_guard lock(mutex_);
    // With two threads running and one busy, a first queued job makes 1 + 1 > 2 false and the idle
    // thread gets it; with both busy, 2 + 1 > 2 starts a third if threads_ allows.
    queue_.push_back(std::move(job));
    // Another thread when every one running is busy.
    if (static_cast<int>(running_.size()) < threads_ && busy_ + static_cast<int>(queue_.size()) > static_cast<int>(running_.size()))
      running_.emplace_back([this] { Loop(); });
  }
  wake_.notify_one();
}

// Does not wait for jobs under way. Results come in the order they were finished, which with
// several threads may differ from the order of Submit.
std::vector<RasterWorker::Done> RasterWorker::TakeDone() {
  std::lock_guard lock(mutex_);
  return std::exchange(done_, {});
}

void RasterWorker::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

void RasterWorker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Counted under the same lock as the removal from the queue, so WaitIdle cannot see an empty
    // queue and no busy thread while a job is in hand.
    ++busy_;
    lock.unlock();
    Done done{job.file, job.w, job.h, PrepareRaster(*job.svg, job.w, job.h, job.trim)};
    PreparedRaster& made = done.raster;
    // ownTexture is called on this thread without the lock, and with the size of the picture as
    // cut, not of the whole. If the preparation fails, the raster is still delivered as
    // PrepareRaster left it, with ownReady not set here.
    if (made.picture && job.ownTexture && job.ownTexture(made.picture->w, made.picture->h) &&
        ReadyForOwnTexture(made, job.formats) && job.textureMemory) {
      PrepareLargeBlockFor(made.picture.get());
      PrepareLargeBlockFor(made.solidPicture.get());
    }
    lock.lock();
    // Stored before busy_ drops, under one lock, so after WaitIdle each finished result is there
    // for TakeDone.
    done_.push_back(std::move(done));
    --busy_;
    if (queue_.empty() && busy_ == 0) idle_.notify_all();
  }
}

}  // namespace platform_sdl
