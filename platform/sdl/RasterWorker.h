#pragma once
// Sprite rasters made on a thread of their own, so that a large picture (a
// landmark, a scene's background) never holds up a frame. Only surfaces are
// made there (SDL_image's SVG rasteriser and SDL's surface blits are safe
// off the main thread); textures are made from them on the main thread, as
// SDL's renderers require. A raster too large for the atlas is got ready
// for a texture of its own there too (its format converted, its opaque
// middle copied out), so that the main thread only uploads it.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/TextureAtlas.h"

namespace platform_sdl {

// A sprite's raster ready for the atlas: `picture` holds `part` of the whole
// w x h raster (all of it unless its transparent margins were trimmed).
struct PreparedRaster {
  SurfacePtr picture;  // nullptr when the file could not be rasterised
  SDL_Rect part{0, 0, 0, 0};
  SDL_Rect shown{0, 0, -1, -1};  // the pixels not fully transparent, in the whole raster
  // Untrimmed and large (kSolidPixels or more): its largest rectangle of
  // fully opaque pixels, which needs no blending (w = 0: none looked for).
  SDL_Rect solid{0, 0, 0, 0};
  int w = 0, h = 0;
  bool opaque = false;  // every pixel opaque (a background): may be drawn unblended
  std::string error;
  // Got ready for a texture of its own (see ReadyForOwnTexture): `picture`
  // is the whole raster in the format it is to be drawn from, and
  // `solidPicture` (where `solid` is large enough) its opaque rectangle.
  bool ownReady = false;
  SurfacePtr solidPicture;
};

// Rasterises `svg` at w x h; with `trim`, fully transparent margins are cut
// off (but for a transparent ring that keeps bilinear sampling at the cut
// the same). Safe on any thread.
inline constexpr int kSolidPixels = 160 * 160;
PreparedRaster PrepareRaster(const std::string& svg, int w, int h, bool trim);

// The formats a software renderer copies fastest onto its window (see
// SoftwareBlitFormat): for opaque pictures and for blended ones;
// SDL_PIXELFORMAT_UNKNOWN where the renderer is another.
struct BlitFormats {
  Uint32 opaque = SDL_PIXELFORMAT_UNKNOWN;
  Uint32 blended = SDL_PIXELFORMAT_UNKNOWN;
};

// Gets a raster ready to become a texture of its own: a trimmed cut put
// back in place in the whole w x h picture, the picture converted to the
// format it is drawn from fastest, and its opaque rectangle (`solid`, when
// at least kSolidPixels) copied into a picture with no alpha, in the
// opaque format (RGB888 where none is known). False when memory runs out
// (the raster is then left as it was). Safe on any thread.
bool ReadyForOwnTexture(PreparedRaster& raster, const BlitFormats& formats);

class RasterWorker {
 public:
  struct Job {
    std::string file;
    int w = 0, h = 0;
    std::shared_ptr<const std::string> svg;
    bool trim = false;
    // Whether a raster of this size (trimmed, maybe) needs a texture of its
    // own; it is then got ready for one in `formats` (see
    // ReadyForOwnTexture). Called on the raster thread.
    std::function<bool(int w, int h)> ownTexture;
    BlitFormats formats;
    // The renderer keeps a texture's pixels in memory SDL allocates (the
    // software one): that memory is made ready here too (PrepareLargeBlock).
    bool textureMemory = false;
  };
  struct Done {
    std::string file;
    int w = 0, h = 0;
    PreparedRaster raster;
  };

  // Up to `threads` threads, started as jobs come.
  explicit RasterWorker(int threads = 2) : threads_(threads < 1 ? 1 : threads) {}
  RasterWorker(const RasterWorker&) = delete;
  RasterWorker& operator=(const RasterWorker&) = delete;
  // Stops after the job in hand; queued jobs are dropped.
  ~RasterWorker();

  // Queues a job (the thread starts with the first).
  void Submit(Job job);
  // The jobs finished since the last call, in the order they were queued.
  std::vector<Done> TakeDone();
  // Waits until every queued job is done.
  void WaitIdle();

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  std::vector<Done> done_;
  int busy_ = 0;
  bool stop_ = false;
  int threads_;
  std::vector<std::thread> running_;
};

}  // namespace platform_sdl
