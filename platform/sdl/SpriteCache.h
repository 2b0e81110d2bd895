#pragma once
// Sprite textures rasterised from their SVG files at the size they are drawn,
// cached per (file, width, height). A size that keeps changing (a sprite
// being scaled by an animation) is served from coarser size steps, drawn
// scaled, until it holds still for a few frames and gets its exact raster.
// Entries not drawn for a while are evicted. Rasters live in the atlas;
// large ones (backgrounds) keep a texture of their own.
//
// Asked with `Later::Allowed`, a large raster (a landmark, a background) is
// made on the raster thread instead: until it arrives (Collect), the same
// file at another size is returned to be drawn scaled, or nothing.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "platform/sdl/IdleEviction.h"
#include "platform/sdl/RasterWorker.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/TextureAtlas.h"

namespace platform_sdl {

// A sprite's raster: `rect` on `texture` holds `part` of the whole w x h
// picture (all of it unless its transparent margins were trimmed).
struct SpriteImage : AtlasImage {
  SDL_Rect part{0, 0, 0, 0};
  // Its pixels that are not fully transparent, in the whole w x h picture
  // (w < 0: not known).
  SDL_Rect shown{0, 0, -1, -1};
  SDL_Rect solid{0, 0, 0, 0};  // fully opaque pixels within it (w = 0: none known)
  // Those pixels again, in a texture with no alpha that is copied unblended
  // (nullptr: none; only for a large picture with a texture of its own).
  SDL_Texture* solidTexture = nullptr;
  int w = 0, h = 0;
  bool exact = true;     // false: another size of the picture, to be drawn scaled
  bool waiting = false;  // empty because its raster is on the raster thread
};

class SpriteCache {
 public:
  // Allowed: a large raster may be made on the raster thread; Always: any
  // (for a frame that is not drawn until every picture is there).
  enum class Later { No, Allowed, Always };
  // Rasters of at least this many pixels may be made on the raster thread
  // (about 5 ms of rasterising and more; smaller ones take well under 1 ms).
  static constexpr int kLaterPixels = 160 * 160;
  // Textures larger than this on either side are not made (a sprite scaled
  // far beyond the window); the largest allowed is drawn scaled instead.
  static constexpr int kMaxSide = 4096;

  // With `trim`, fully transparent margins are left out of the atlas (but
  // for a transparent ring that keeps bilinear sampling at the cut the
  // same), so the quads drawn cover fewer pixels.
  explicit SpriteCache(TextureAtlas& atlas, bool trim = false) : atlas_(atlas), trim_(trim) {}

  // The picture of this file at (about) width x height pixels, or an empty
  // one when the file cannot be read or rasterised (logged once per file),
  // or while its raster is being made on the raster thread.
  SpriteImage Get(const std::string& file, int width, int height, Later later = Later::No);
  // Takes in the rasters the raster thread has finished (main thread,
  // before drawing), as textures: within a frame, the first that arrived,
  // then more while they come to no more than kHandOverPixels in all; the
  // rest in the next frames, still pending meanwhile. With `wait`, waits
  // for every one queued first and takes them all in.
  void Collect(bool wait = false);
  // A frame's share of taking rasters in starts afresh (so does each frame
  // ended by EndFrame): for a frame not drawn, the last kept on screen.
  void StartHandOver() { handed_ = 0; }
  // The pixels taken in since the frame's share started.
  long handedOver() const { return handed_; }
  // The pixels handed over to textures per frame (see Collect): about 6 ms
  // of copying on a slow machine, a whole 1080x1920 background.
  static constexpr long kHandOverPixels = 1080L * 1920;
  // Takes in a raster made elsewhere (before the window had a renderer) as
  // the picture of this file at w x h, unless there is one already.
  void Adopt(const std::string& file, int w, int h, PreparedRaster raster);
  // Waits until the raster thread has made every raster queued, without
  // taking them in (for tests).
  void WaitRastered() { worker_.WaitIdle(); }
  // Rasters queued on the raster thread and not yet taken in.
  int pending() const { return pending_; }
  // Ends a frame: entries unused for `maxIdleFrames` frames are dropped.
  void EndFrame(int maxIdleFrames = 300);
  size_t size() const { return textures_.size(); }
  // Rasterisations done so far, on either thread (for tests and benchmarks).
  int rasterCount() const { return rasterCount_; }

 private:
  using Key = std::tuple<std::string, int, int>;
  // Looks a key up without copying the file name.
  using KeyView = std::tuple<const std::string&, int, int>;
  struct Entry {
    AtlasSlot slot;
    TexturePtr own;  // too large for the atlas, or the atlas was full
    bool opaque = false;
    bool pending = false;  // on the raster thread
    int w = 0, h = 0;
    SDL_Rect part{0, 0, 0, 0};  // what the atlas holds of the w x h raster
    SDL_Rect shown{0, 0, -1, -1};  // its pixels not fully transparent
    SDL_Rect solid{0, 0, 0, 0};    // fully opaque
    TexturePtr solidOwn;           // of `solid`, unblended
    long lastUsed = 0;
  };
  using Entries = std::map<Key, Entry, std::less<>>;
  // Consecutive frames in which one exact size was asked for, and the last
  // (kept for a few frames after).
  struct Request {
    long last = -1;
    int run = 0;
    // Its entry as last found, while no entry has been erased since.
    Entries::iterator entry;
    long erasedBefore = -1;
  };
  SpriteImage Rasterise(const std::string& file, int w, int h, Later later);
  // The entry's picture; empty when its atlas place went stale or it is pending.
  SpriteImage Image(Entry& e);
  // Another size of the file that is ready, the nearest in area.
  SpriteImage Fallback(const std::string& file, int w, int h);
  bool Store(Entry& e, const std::string& file, PreparedRaster raster);
  // The pixels a raster's textures take (see kHandOverPixels).
  static long HandOverPixels(const PreparedRaster& raster);
  std::shared_ptr<const std::string> Source(const std::string& file);
  // Erases an entry, which the requests' kept entries then no longer trust.
  void Erase(Entries::iterator it) {
    textures_.erase(it);
    ++erased_;
  }

  TextureAtlas& atlas_;
  bool trim_;
  Entries textures_;
  long erased_ = 0;  // entries erased from textures_ so far
  // file -> SVG text (nullptr when unreadable), shared with the raster thread
  std::unordered_map<std::string, std::shared_ptr<const std::string>> sources_;
  // Found two or three times for every picture of every frame: hashed. The
  // files share the assets' folder, so their names' last bytes (and length)
  // tell them apart as well as the whole name, for a fraction of the work.
  struct KeyHash {
    using is_transparent = void;
    template <class K>
    size_t operator()(const K& k) const {
      const std::string_view name = std::get<0>(k);
      constexpr size_t kTail = 24;
      const size_t file = std::hash<std::string_view>{}(name.size() > kTail ? name.substr(name.size() - kTail) : name) ^
                          name.size() * 0x100000001B3ull;
      const size_t w = size_t(unsigned(std::get<1>(k))), h = size_t(unsigned(std::get<2>(k)));
      return file ^ ((w << 1) * 0x9E3779B97F4A7C15ull) ^ h;
    }
  };
  std::unordered_map<Key, Request, KeyHash, std::equal_to<>> requests_;
  struct Miss {
    long frame = 0;
    bool animating = false;  // what that miss was taken for
  };
  std::unordered_map<std::string, Miss> lastMiss_;  // file -> its last exact-size miss
  IdleEvictor evictTextures_, evictRequests_;
  std::deque<RasterWorker::Done> arrived_;  // from the raster thread, not yet taken in
  long handed_ = 0;
  long frame_ = 0;
  int rasterCount_ = 0;
  int pending_ = 0;
  RasterWorker worker_;  // last: stopped before what its results go into
};

// The size step at or above n used while a size is animating: whole pixels
// below 32, then steps of about 6 %.
int CoarseSize(int n);

}  // namespace platform_sdl
