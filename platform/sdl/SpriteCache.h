#pragma once
// Sprite textures rasterised from their SVG files at the size they are drawn,
// cached per (file, width, height). A size that keeps changing (a sprite
// being scaled by an animation) is served from coarser size steps, drawn
// scaled, until it holds still for a few frames and gets its exact raster.
// Entries not drawn for a while are evicted. Rasters live in the atlas;
// large ones (backgrounds) keep a texture of their own.
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/TextureAtlas.h"

namespace platform_sdl {

// A sprite's raster: `rect` on `texture` holds `part` of the whole w x h
// picture (all of it unless its transparent margins were trimmed).
struct SpriteImage : AtlasImage {
  SDL_Rect part{0, 0, 0, 0};
  int w = 0, h = 0;
};

class SpriteCache {
 public:
  // With `trim`, fully transparent margins are left out of the atlas (but
  // for a transparent ring that keeps bilinear sampling at the cut the
  // same), so the quads drawn cover fewer pixels.
  explicit SpriteCache(TextureAtlas& atlas, bool trim = false) : atlas_(atlas), trim_(trim) {}

  // The picture of this file at (about) width x height pixels, or an empty
  // one when the file cannot be read or rasterised (logged once per file).
  SpriteImage Get(const std::string& file, int width, int height);
  // Ends a frame: entries unused for `maxIdleFrames` frames are dropped.
  void EndFrame(int maxIdleFrames = 300);
  size_t size() const { return textures_.size(); }
  // Rasterisations done so far (for tests and benchmarks).
  int rasterCount() const { return rasterCount_; }

 private:
  using Key = std::tuple<std::string, int, int>;
  // Looks a key up without copying the file name.
  using KeyView = std::tuple<const std::string&, int, int>;
  struct Entry {
    AtlasSlot slot;
    TexturePtr own;  // too large for the atlas, or the atlas was full
    bool opaque = false;
    int w = 0, h = 0;
    SDL_Rect part{0, 0, 0, 0};  // what the atlas holds of the w x h raster
    long lastUsed = 0;
  };
  // Consecutive frames in which one exact size was asked for.
  struct Request {
    long last = -1;
    int run = 0;
  };
  SpriteImage Rasterise(const std::string& file, int w, int h);
  // The entry's picture; empty when its atlas place went stale.
  SpriteImage Image(Entry& e);
  bool Make(Entry& e, const std::string& file, int w, int h);
  const std::string* Source(const std::string& file);

  TextureAtlas& atlas_;
  bool trim_;
  std::map<Key, Entry, std::less<>> textures_;
  std::unordered_map<std::string, std::string> sources_;  // file -> SVG text ("" when unreadable)
  std::map<Key, Request, std::less<>> requests_;
  std::unordered_map<std::string, long> lastMiss_;  // file -> frame of its last exact-size miss
  long frame_ = 0;
  int rasterCount_ = 0;
};

// The size step at or above n used while a size is animating: whole pixels
// below 32, then steps of about 6 %.
int CoarseSize(int n);

}  // namespace platform_sdl
