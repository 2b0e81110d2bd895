#pragma once
// Pictures packed into a few large textures ("pages"), so that a frame of
// many sprites, labels and panels draws from one texture and the renderer
// can merge consecutive draws into one. Each picture keeps a one-pixel copy
// of its own edge around it, so bilinear sampling at its border (a turned
// sprite) reads what a texture of its own would read when clamped, never a
// neighbour. Each page keeps a small white block for untextured shapes.
//
// Reuse: a freed place is packed again. When nothing fits, places not used
// for a couple of frames are freed first, then a page is added (up to a
// limit), and last the least recently used page that this frame has not
// drawn from is cleared; pictures that were on it are made again by their
// caches when next asked for. A page this frame has drawn from is never
// cleared, so nothing already drawn changes under the renderer: when every
// page is in use, Add fails and the caller keeps a texture of its own.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sdl/SdlHandles.h"

namespace platform_sdl {

// The pixel format SDL's software renderer blends (or, `opaque`, copies)
// fastest onto the window `renderer` draws to: the window's own 32-bit
// format for an opaque picture (a plain row copy), and for one with alpha
// the same byte order with alpha in the top byte (its fast blend needs the
// colour channels where the window has them; a picture in another order is
// taken apart pixel by pixel). SDL_PIXELFORMAT_UNKNOWN for another renderer,
// or a window format with no such partner.
Uint32 SoftwareBlitFormat(SDL_Renderer* renderer, bool opaque);

// The smallest rectangle of a 32-bit picture holding every pixel that is not
// fully transparent: empty (w = 0) when every pixel is, the whole picture
// when it has no alpha or cannot be read. Drawn unscaled, the rest of the
// picture would change nothing under it, so only this part needs blending.
SDL_Rect VisibleBounds(SDL_Surface* picture);

// Places on one page: shelves of fixed height stacked from the top, each
// with its free horizontal spans. Freed places merge with their free
// neighbours; a shelf that becomes wholly free can be cut to a lower height.
class ShelfPacker {
 public:
  ShelfPacker(int width, int height) : width_(width), height_(height) {}

  // A free w x h place, or nullopt when none is left.
  std::optional<SDL_Rect> Allocate(int w, int h);
  // Gives back a place that Allocate returned.
  void Release(const SDL_Rect& place);
  void Clear();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct Span {
    int x0, x1;
  };
  struct Shelf {
    int y, h;
    std::vector<Span> free;  // sorted, disjoint, never touching
    bool empty(int width) const { return free.size() == 1 && free[0].x0 == 0 && free[0].x1 == width; }
  };
  static std::optional<int> TakeSpan(Shelf& shelf, int w);
  void MergeEmptyShelves();

  int width_, height_;
  std::vector<Shelf> shelves_;  // by y, touching; the last ends at top()
  int top() const { return shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().h; }
};

// Where a picture is: its texture and its pixels there. For a picture with
// a texture of its own the rectangle is the whole texture.
struct AtlasImage {
  SDL_Texture* texture = nullptr;
  SDL_Rect rect{0, 0, 0, 0};
  bool opaque = false;  // a texture of its own whose every pixel is opaque
  explicit operator bool() const { return texture != nullptr; }
};

// A picture's place in the atlas; it goes stale when freed or its page is cleared.
struct AtlasSlot {
  int index = -1;
  std::uint32_t serial = 0;
  explicit operator bool() const { return index >= 0; }
};

class TextureAtlas {
 public:
  struct Options {
    int pageSize = 2048;
    int maxPages = 4;
    // A place unused for this many frames may be freed for a new picture.
    int idleFrames = 2;
    // A picture larger than this share of a page keeps a texture of its own.
    int shareDivisor = 16;
    // The pages' pixel format; 0 gives each picture a page of its own
    // format, so a software renderer blends it exactly as it would blend a
    // texture of its own (its blitters round differently per format).
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  };
  explicit TextureAtlas(SDL_Renderer* renderer) : TextureAtlas(renderer, Options{}) {}
  TextureAtlas(SDL_Renderer* renderer, Options options);

  // Whether a w x h picture is small enough to share a page (larger ones,
  // such as full-canvas backgrounds, keep their own texture).
  bool Accepts(int w, int h) const;
  // Copies the picture onto a page; an empty slot when it is too large or no
  // page has room for it this frame.
  AtlasSlot Add(SDL_Surface* picture);
  // The slot's picture, marked as used this frame; empty once it went stale.
  AtlasImage Use(AtlasSlot slot);
  bool Alive(AtlasSlot slot) const;
  void Free(AtlasSlot slot);
  // A point on the page's white block, in texture coordinates (0..1).
  SDL_FPoint WhiteUv() const;
  // The first page (made when first asked for), for shapes before any picture.
  SDL_Texture* FirstPage();
  bool IsPage(SDL_Texture* texture) const;
  void EndFrame() { ++frame_; }

  SDL_Renderer* renderer() const { return renderer_; }
  int pageSize() const { return options_.pageSize; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  // Pages cleared so far to make room (for tests and benchmarks).
  int pageResets() const { return pageResets_; }

 private:
  struct Page {
    TexturePtr texture;
    ShelfPacker packer;
    long lastUsed = -1;
    Uint32 format = 0;
  };
  struct Slot {
    int page = -1;
    SDL_Rect place{};  // with its edge copy
    long lastUsed = 0;
    std::uint32_t serial = 1;
    bool live = false;
  };
  bool NewPage(Uint32 format);
  std::optional<std::pair<int, SDL_Rect>> Place(int w, int h, Uint32 format);
  int FreeIdle();
  void ResetPage(int page);
  AtlasSlot Store(int page, const SDL_Rect& place);
  void Upload(int page, const SDL_Rect& place, SDL_Surface* picture);

  SDL_Renderer* renderer_;
  Options options_;
  std::vector<Page> pages_;
  std::vector<Slot> slots_;
  std::vector<int> freeSlots_;
  long frame_ = 0;
  int pageResets_ = 0;
};

}  // namespace platform_sdl
