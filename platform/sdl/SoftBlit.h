#pragma once
// The software renderer's most common copies done here instead of by SDL:
// an upright picture copied at its own size onto an opaque 32-bit window,
// blended (straight alpha) or plain. SDL blends such a copy one pixel at a
// time and copies rows with non-temporal stores (which the blends after it
// then read back from memory); these take four pixels at a time with SSE2
// (eight with AVX2 where the processor has it, one at a time without SSE2)
// and copy rows with memcpy.
//
// The blend's arithmetic is SDL's own, bit for bit, so a frame drawn either
// way is the same: for each colour channel, with the picture's alpha a,
//   a == 0: the window's;  a == 255: the picture's;
//   else (s * a >> 8) + (d * (255 - a) >> 8).
// The window's unused fourth byte is left undefined.
#include <unordered_map>
#include <vector>

#include <SDL.h>

namespace platform_sdl {

// Rows of 32-bit pixels: `pitch` in bytes.
struct PixelRows {
  const void* pixels = nullptr;
  int pitch = 0;
};
struct PixelRowsOut {
  void* pixels = nullptr;
  int pitch = 0;
};

// The blend's and the fill's steps: four pixels at a time with SSE2, eight
// with AVX2 where the processor has it (Best: the widest it has). Each gives
// the same pixels.
enum class BlendWidth { Best, Sse2, Avx2 };
bool HasBlendWidth(BlendWidth width);
// Blends w x h pixels of straight-alpha ARGB (alpha in the top byte) onto
// opaque pixels whose colour channels lie where the picture's do.
void BlendRows(PixelRows src, PixelRowsOut dst, int w, int h, BlendWidth width = BlendWidth::Best);
// Fills w x h opaque pixels with a colour of alpha a over them (SDL's
// blended fill, to the bit: each channel d * (255 - a) / 255 + c * a / 255).
void FillRows(PixelRowsOut dst, int w, int h, SDL_Color c, const SDL_PixelFormat& format,
              BlendWidth width = BlendWidth::Best);
// Copies w x h 32-bit pixels as they are.
void CopyRows(PixelRows src, PixelRowsOut dst, int w, int h);

// Whether a picture in `src` blends onto `dst` by BlendRows: a straight
// alpha 32-bit picture with alpha on top, onto a 32-bit format with no
// alpha and the same colour channels.
bool BlendsByHand(Uint32 src, Uint32 dst);

// Copies of textures of the software renderer onto its window, each at its
// own size: blended when the texture's blend mode is SDL_BLENDMODE_BLEND,
// plain when it is SDL_BLENDMODE_NONE. They wait until Flush, which does
// them in order band by band of the window's rows, so that the rows being
// drawn stay in the processor's cache while every copy reaching them is
// done (a frame copies its ground, 2 MB at 540 x 960, then blends over it).
// The painter flushes before it draws anything by SDL and at the end of a
// frame; the pictures a frame has drawn from are neither changed nor
// destroyed before the frame ends (the atlas clears no page a frame has
// drawn from). The renderer's target, viewport and scale are looked at once
// between two flushes (whoever changes them flushes first, as before drawing
// by SDL), a texture's format, size and pixels once until ForgetTextures.
class SoftCopies {
 public:
  // Takes the copy of `from` at (x, y), clipped to `clip`, when it can be
  // done exactly as SDL would: the renderer draws onto its window (no
  // target texture, whole-window viewport, no scale), the texture is a
  // streaming one (its pixels can be read), not modulated, and its format
  // and the window's suit. False otherwise, with nothing taken.
  bool Add(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& from, int x, int y, const SDL_Rect& clip);
  // Takes the renderer's blended fill of `rect` in `color`, clipped to
  // `clip`, on the same terms (its draw blend mode SDL_BLENDMODE_BLEND).
  bool AddFill(SDL_Renderer* renderer, const SDL_Rect& rect, SDL_Color color, const SDL_Rect& clip);
  // Does the copies taken, after what SDL has queued.
  void Flush(SDL_Renderer* renderer);
  // What is known of the textures is forgotten: at the end of a frame, and
  // whenever a texture may have been made or destroyed (a new one can take
  // the place of one destroyed).
  void ForgetTextures() { infos_.clear(); }

  // Rows of the window done together.
  static constexpr int kBand = 32;

 private:
  enum class Kind { Copy, Blend, Fill };
  struct Copy {
    const Uint8* src;  // nullptr for a fill
    int pitch;
    SDL_Rect to;  // on the window, clipped
    Kind kind;
    SDL_Color color;  // a fill's
  };
  // Whether it sets every pixel it reaches whatever was there: a plain copy
  // or an opaque fill.
  static bool Covers(const Copy& c) { return c.kind == Kind::Copy || (c.kind == Kind::Fill && c.color.a == 255); }
  // The window's surface when the renderer draws onto it where SDL would, else nullptr.
  static SDL_Surface* WindowOf(SDL_Renderer* renderer);
  // What a copy asks of a streaming texture that stays as it is while it
  // lives: its format, size and pixels.
  struct TextureInfo {
    Uint32 format;
    int w, h;
    Uint8* pixels;  // nullptr: not one SoftCopies can read
    int pitch;
  };
  const TextureInfo& InfoOf(SDL_Texture* texture);
  // WindowOf(renderer), asked once between two flushes.
  SDL_Surface* Window(SDL_Renderer* renderer);
  // Queues a copy onto `surface` of the part of `area` inside `clip` and the window.
  void Queue(SDL_Surface* surface, SDL_Renderer* renderer, const Uint8* src, int pitch, SDL_Rect area, Kind kind,
             SDL_Color color);
  std::vector<Copy> copies_;
  // What Add asks of every copy, kept from the last one: the texture formats
  // of the renderer, and whether a texture format blends onto the window's.
  SDL_Renderer* formatsOf_ = nullptr;
  std::vector<Uint32> formats_;
  Uint32 blendFrom_ = SDL_PIXELFORMAT_UNKNOWN, blendOnto_ = SDL_PIXELFORMAT_UNKNOWN;
  bool blends_ = false;
  SDL_Surface* surface_ = nullptr;
  int top_ = 0, bottom_ = 0;  // the rows the copies reach
  // About 200 copies a frame would otherwise each ask SDL a dozen questions:
  // the window WindowOf found, until the next Flush; the textures' info,
  // until ForgetTextures.
  SDL_Renderer* windowOf_ = nullptr;
  SDL_Surface* window_ = nullptr;
  std::unordered_map<SDL_Texture*, TextureInfo> infos_;
};

// The access a texture of `renderer` is made with so that SoftCopies can read
// it: streaming on the software renderer (its pixels are the texture's own
// surface there), static elsewhere.
int TextureAccessFor(SDL_Renderer* renderer);
// A texture of `renderer` holding `surface` (in the surface's format where
// the texture is made for SoftCopies), or nullptr with SDL's error.
SDL_Texture* TextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface);

}  // namespace platform_sdl
