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

class SpriteCache {
 public:
  explicit SpriteCache(TextureAtlas& atlas) : atlas_(atlas) {}

  // The picture of this file at (about) width x height pixels, or an empty
  // one when the file cannot be read or rasterised (logged once per file).
  AtlasImage Get(const std::string& file, int width, int height);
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
    long lastUsed = 0;
  };
  // Consecutive frames in which one exact size was asked for.
  struct Request {
    long last = -1;
    int run = 0;
  };
  AtlasImage Rasterise(const std::string& file, int w, int h);
  // The entry's picture; empty when its atlas place went stale.
  AtlasImage Image(Entry& e);
  bool Make(Entry& e, const std::string& file, int w, int h);
  const std::string* Source(const std::string& file);

  TextureAtlas& atlas_;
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
