#pragma once
// Text rendered by SDL_ttf into textures, cached by everything that changes
// its pixels: (text, pixel size, colour, wrap width, bold, line alignment).
// Lines are broken here (LineBreaker: the Unicode rules through ICU with the
// game's own on top), text too large for its box is drawn smaller down to
// its floor (TextFit), and multi-line text goes through the wrapped renderer
// with explicit line ends, as the single-line ones show '\n' as a missing
// glyph. Bold is a light synthetic bold (the face
// has none). Rendered text lives in the atlas (a label that changes every
// frame takes the places its old values freed). Entries not drawn for a
// while are evicted.
#include <map>
#include <string>
#include <tuple>

#include "platform/sdl/IdleEviction.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/TextureAtlas.h"

namespace platform_sdl {

struct TextKey {
  std::string text;
  int pixelSize = 0;
  Uint32 rgb = 0;  // 0xRRGGBB: a label is made opaque, and faded by its texture's alpha as it is drawn
  int wrapWidth = 0;  // window pixels; 0 breaks only at '\n'
  bool bold = false;
  int lineAlign = TTF_WRAPPED_ALIGN_CENTER;
  // Shrink to fit: the box (boxWidth counts when not wrapping; wrapWidth is
  // the width otherwise; 0 for no limit) and the smallest pixel size; a
  // minPixelSize of 0 keeps pixelSize.
  int boxWidth = 0;
  int boxHeight = 0;
  int minPixelSize = 0;
  auto operator<=>(const TextKey&) const = default;
};

// The text's pixels: `rect` on `texture`, w x h. Its alpha is the key's
// alpha, for the painter to apply.
struct TextTexture {
  SDL_Texture* texture = nullptr;
  SDL_Rect rect{0, 0, 0, 0};
  int w = 0, h = 0;
  SDL_Rect shown{0, 0, -1, -1};  // its pixels not fully transparent, within rect (w < 0: not known)
};

// A lighter synthetic bold than SDL_ttf's (which swells the outlines and fills
// dense characters such as 删 into a blob at small sizes): the glyphs drawn
// again 1..reach pixels to the right, keeping the highest coverage (the
// first copy of it, on a tie), in ARGB8888, `reach` pixels wider. nullptr
// when SDL cannot make the surface.
SurfacePtr Embolden(SDL_Surface* src, int reach);

class TextCache {
 public:
  // `fontFile`/`faceIndex` name the font; fonts are opened per pixel size.
  TextCache(TextureAtlas& atlas, std::string fontFile, int faceIndex);

  // The rendered text; texture is nullptr when it cannot be rendered.
  TextTexture Get(const TextKey& key);
  // Whether the text is rendered and in place (nothing is rendered or marked used).
  bool Has(const TextKey& key) const;
  void EndFrame(int maxIdleFrames = 120);
  // Keeps the face of this size open, if it is, as if a label had just been
  // made at it: for labels to be made when a window opens (its figures),
  // whose first label at a face opened afresh costs about 2 ms.
  void KeepFont(int pixelSize);
  // The faces open now.
  size_t openFonts() const { return fonts_.size(); }

  // For texts made before the window had a renderer (on another thread,
  // with fonts of its own): the font as this cache opens it, the text's
  // pixels (nullptr for one that needs shrinking to fit, which the cache
  // renders when drawn), and taking both in.
  static FontPtr OpenFont(const std::string& file, int faceIndex, int pixelSize);
  static SurfacePtr RenderSurface(TTF_Font* font, const TextKey& key);
  void AdoptFont(int pixelSize, FontPtr font);
  void Adopt(const TextKey& key, SurfacePtr surface);
  size_t size() const { return textures_.size(); }
  int renderCount() const { return renderCount_; }

 private:
  struct Entry {
    AtlasSlot slot;
    TexturePtr own;  // too large for the atlas, or the atlas was full
    int w = 0, h = 0;
    SDL_Rect shown{0, 0, -1, -1};
    long lastUsed = 0;
  };
  TTF_Font* Font(int pixelSize);
  TTF_Font* Measurer(int pixelSize);  // one face resized for measuring
  bool Render(const TextKey& key, Entry& e);
  bool Store(const TextKey& key, Entry& e, SurfacePtr surface);
  TextTexture Image(Entry& e);

  TextureAtlas& atlas_;
  std::string fontFile_;
  int faceIndex_;
  struct FontEntry {
    FontPtr font;
    long lastUsed = 0;
  };
  std::map<int, FontEntry> fonts_;
  FontPtr measurer_;
  std::map<TextKey, Entry> textures_;
  IdleEvictor evictTextures_, evictFonts_;
  long frame_ = 0;
  int renderCount_ = 0;
};

}  // namespace platform_sdl
