#include "platform/sdl/TextCache.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Log.h"
#include "platform/sdl/SoftBlit.h"
#include "platform/sdl/TextFit.h"

namespace platform_sdl {

namespace {

constexpr long kFontIdleFrames = 60 * 60 * 5;  // five minutes at 60 fps

// A font file mapped into memory, once for every face opened from it, for
// the life of the program. FreeType reads a glyph's outline when it first
// draws it; through the file, every such read was a seek and a read of a
// whole buffer, system calls that made a new line of CJK text 2.5-3 ms and a
// fresh face's first label 4.5-6 ms, against 1-1.3 ms and 1.6-2.7 ms mapped.
// Only the pages read are resident. Packages replace a font by renaming a
// new file into place, so the mapped one stays whole. {nullptr, 0} when it
// cannot be mapped.
std::pair<const void*, int> MappedFont(const std::string& file) {
  static std::mutex mutex;
  static std::map<std::string, std::pair<const void*, int>> mapped;
  std::lock_guard lock(mutex);
  auto [it, fresh] = mapped.try_emplace(file, nullptr, 0);
  if (!fresh) return it->second;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return it->second;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= INT_MAX) {
    void* p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) it->second = {p, int(st.st_size)};
  }
  ::close(fd);
  return it->second;
}

// Whether every pixel of the 32-bit surface has the colour of the first,
// whatever its alpha: the font's renderer gives a label one colour and
// varies only the coverage.
bool OneColour(const SDL_Surface& s) {
  const Uint32 rgb = *static_cast<const Uint32*>(s.pixels) & 0xFFFFFFu;
  for (int y = 0; y < s.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
    Uint32 differ = 0;
    for (int x = 0; x < s.w; ++x) differ |= (row[x] & 0xFFFFFFu) ^ rgb;
    if (differ) return false;
  }
  return true;
}

// to[x] = the larger of to[x] and from[x], for pixels of one colour (so the
// larger by coverage, byte by byte: the colour's bytes are the same).
void LargestOf(const Uint32* __restrict from, Uint32* __restrict to, int n) {
  int x = 0;
#if defined(__SSE2__)
  for (; x + 4 <= n; x += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_max_epu8(a, b));
  }
#endif
  for (; x < n; ++x) to[x] = std::max(to[x], from[x]);
}

// A pixel no copy covers (alpha 0) is 0.
void Uncovered(Uint32* d, int n) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u)), zero = _mm_setzero_si128();
  for (; x + 4 <= n; x += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    const __m128i none = _mm_cmpeq_epi32(_mm_and_si128(v, alpha), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_andnot_si128(none, v));
  }
#endif
  for (; x < n; ++x) d[x] = d[x] >> 24 ? d[x] : 0;
}
}  // namespace

SurfacePtr Embolden(SDL_Surface* src, int reach) {
  SurfacePtr in(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!in) return nullptr;
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, in->w + reach, in->h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) return nullptr;
  SDL_LockSurface(in.get());
  SDL_LockSurface(out.get());
  // Of one colour, the pixel of highest coverage is the largest value (the
  // alpha is on top), so each row is the largest of its shifted copies; a
  // pixel no copy covers is left 0, as the pixel-by-pixel way leaves it.
  const bool oneColour = in->w > 0 && in->h > 0 && OneColour(*in);
  for (int y = 0; y < out->h; ++y) {
    const auto* __restrict s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(in->pixels) + y * in->pitch);
    auto* __restrict d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    if (oneColour) {
      const int inW = in->w, outW = out->w;
      std::fill(d, d + outW, 0u);
      for (int k = 0; k <= reach; ++k) LargestOf(s, d + k, inW);
      Uncovered(d, outW);
      continue;
    }
    for (int x = 0; x < out->w; ++x) {
      Uint32 best = 0;
      for (int k = 0; k <= reach; ++k) {
        int sx = x - k;
        if (sx < 0 || sx >= in->w) continue;
        if ((s[sx] >> 24) > (best >> 24)) best = s[sx];
      }
      d[x] = best;
    }
  }
  SDL_UnlockSurface(out.get());
  SDL_UnlockSurface(in.get());
  return out;
}

TextCache::TextCache(TextureAtlas& atlas, std::string fontFile, int faceIndex)
    : atlas_(atlas), fontFile_(std::move(fontFile)), faceIndex_(faceIndex) {}

FontPtr TextCache::OpenFont(const std::string& file, int faceIndex, int pixelSize) {
  FontPtr font;
  if (auto [bytes, size] = MappedFont(file); bytes) {
    if (SDL_RWops* rw = SDL_RWFromConstMem(bytes, size)) font.reset(TTF_OpenFontIndexRW(rw, /*freesrc=*/1, pixelSize, faceIndex));
  }
  if (!font) font.reset(TTF_OpenFontIndex(file.c_str(), pixelSize, faceIndex));
  if (font) TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
  return font;
}

TTF_Font* TextCache::Font(int pixelSize) {
  FontEntry& entry = fonts_[pixelSize];
  entry.lastUsed = frame_;
  FontPtr& slot = entry.font;
  if (!slot) {
    slot = OpenFont(fontFile_, faceIndex_, pixelSize);
    if (!slot) {
      engine::log::WarnOnce("sdl-font", "cannot open font " + fontFile_ + ": " + TTF_GetError());
      return nullptr;
    }
  }
  return slot.get();
}

void TextCache::KeepFont(int pixelSize) {
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) it->second.lastUsed = frame_;
}

void TextCache::AdoptFont(int pixelSize, FontPtr font) {
  FontEntry& entry = fonts_[pixelSize];
  entry.lastUsed = frame_;
  if (!entry.font) entry.font = std::move(font);
}

TextTexture TextCache::Image(Entry& e) {
  if (e.own) return {e.own.get(), {0, 0, e.w, e.h}, e.w, e.h, e.shown};
  AtlasImage image = atlas_.Use(e.slot);
  if (!image) return {};
  return {image.texture, image.rect, e.w, e.h, e.shown};
}

namespace {

// The fitted lines in `font`, with the light bold where asked.
SurfacePtr Draw(TTF_Font* font, const TextKey& key, const TextFit& fit) {
  TTF_SetFontWrappedAlign(font, key.lineAlign);
  SDL_Color fg{static_cast<Uint8>(key.rgb >> 16), static_cast<Uint8>(key.rgb >> 8), static_cast<Uint8>(key.rgb),
               255};
  // The family has no bold face (see Embolden).
  const int reach = key.bold ? BoldReach(fit.pixelSize) : 0;
  // One line is drawn by the unwrapped renderer: the same pixels, shaped
  // once instead of twice (the wrapped one measures its lines first).
  const bool oneLine = fit.lines.find('\n') == std::string::npos;
  SurfacePtr surface(oneLine ? TTF_RenderUTF8_Blended(font, fit.lines.c_str(), fg)
                             : TTF_RenderUTF8_Blended_Wrapped(font, fit.lines.c_str(), fg, 0));
  if (surface && reach > 0) surface = Embolden(surface.get(), reach);
  return surface;
}

TextFitRequest RequestOf(const TextKey& key) {
  return {.text = key.text, .pixelSize = std::clamp(key.pixelSize, 1, 1000), .minPixelSize = key.minPixelSize,
          .boxWidth = key.wrapWidth > 0 ? key.wrapWidth : key.boxWidth, .boxHeight = key.boxHeight,
          .wrap = key.wrapWidth > 0, .bold = key.bold};
}

bool MayShrink(const TextKey& key) { return key.minPixelSize > 0 && key.minPixelSize < key.pixelSize; }

}  // namespace

SurfacePtr TextCache::RenderSurface(TTF_Font* font, const TextKey& key) {
  if (!font || key.text.empty()) return nullptr;
  TextFitRequest request = RequestOf(key);
  TextFit fit = LayOut(font, request, request.pixelSize);
  // Too large for its box: another size, which only the cache's fonts give.
  if (!fit.fits && MayShrink(key)) return nullptr;
  return Draw(font, key, fit);
}

bool TextCache::Store(const TextKey& key, Entry& e, SurfacePtr surface) {
  if (surface) {
    e.w = surface->w;
    e.h = surface->h;
    e.shown = VisibleBounds(surface.get());
    e.slot = atlas_.Add(surface.get());
    if (e.slot) return true;
    e.own.reset(TextureFromSurface(atlas_.renderer(), surface.get()));
  }
  if (!e.own) {
    engine::log::WarnOnce("sdl-text:" + key.text, "cannot render text \"" + key.text + "\": " + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(e.own.get(), SDL_BLENDMODE_BLEND);
  return true;
}

bool TextCache::Render(const TextKey& key, Entry& e) {
  if (key.text.empty()) return false;
  TextFitRequest request = RequestOf(key);
  TTF_Font* font = Font(request.pixelSize);
  if (!font) return false;
  if (!request.wrap) {
    // Unwrapped, a label's lines are its text: drawn at once, it is measured
    // (the font shapes it a second time) only when it is too large for its
    // box (the layout is the size the renderer draws, so its size answers
    // as the layout would). Most labels are numbers changing as the run
    // goes, that fit.
    SurfacePtr surface = Draw(font, key, {.pixelSize = request.pixelSize, .lines = key.text});
    if (surface && (!MayShrink(key) || FitsBox(surface->w, surface->h, request))) {
      ++renderCount_;
      return Store(key, e, std::move(surface));
    }
  }
  TextFit fit = LayOut(font, request, request.pixelSize);
  if (!fit.fits && MayShrink(key)) {
    // The largest size down to the floor that fits, tried in one resized
    // face, then laid out again in the face that draws it.
    const int size = FitText(request, [this](int s) { return Measurer(s); }).pixelSize;
    font = Font(size);
    if (!font) return false;
    fit = LayOut(font, request, size);
  }
  SurfacePtr surface = Draw(font, key, fit);
  ++renderCount_;
  return Store(key, e, std::move(surface));
}

TTF_Font* TextCache::Measurer(int pixelSize) {
  if (!measurer_) {
    measurer_ = OpenFont(fontFile_, faceIndex_, pixelSize);
    if (!measurer_) return nullptr;
  }
  return TTF_SetFontSize(measurer_.get(), pixelSize) == 0 ? measurer_.get() : nullptr;
}

void TextCache::Adopt(const TextKey& key, SurfacePtr surface) {
  if (!surface || textures_.count(key)) return;
  auto it = textures_.emplace(key, Entry{}).first;
  it->second.lastUsed = frame_;
  ++renderCount_;
  if (!Store(key, it->second, std::move(surface))) textures_.erase(it);
}

TextTexture TextCache::Get(const TextKey& key) {
  auto it = textures_.find(key);
  if (it != textures_.end()) {
    it->second.lastUsed = frame_;
    if (TextTexture t = Image(it->second); t.texture) return t;
    // Its atlas page was cleared: rendered again below.
  } else {
    if (key.text.empty()) return {};
    it = textures_.emplace(key, Entry{}).first;
    it->second.lastUsed = frame_;
  }
  if (!Render(key, it->second)) {
    textures_.erase(it);
    return {};
  }
  return Image(it->second);
}

bool TextCache::Has(const TextKey& key) const {
  auto it = textures_.find(key);
  return it != textures_.end() && (it->second.own || atlas_.Alive(it->second.slot));
}

void TextCache::EndFrame(int maxIdleFrames) {
  evictTextures_(textures_, frame_, maxIdleFrames, [](const Entry& e) { return e.lastUsed; },
                 [this](Entry& e) { atlas_.Free(e.slot); });
  // A font opened again costs a few milliseconds (FreeType's hinter looks
  // over the whole CJK face), far more than a label: a size used now and
  // then (a warning every half minute) stays open for a good while.
  evictFonts_(fonts_, frame_, std::max(long(maxIdleFrames), kFontIdleFrames), [](const FontEntry& f) { return f.lastUsed; });
  ++frame_;
}

}  // namespace platform_sdl
