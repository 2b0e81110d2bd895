#include "platform/sdl/SoftBlit.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform_sdl {

namespace {

inline Uint32 BlendPixel(Uint32 s, Uint32 d) {
  const Uint32 a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  Uint32 out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const Uint32 sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    out |= ((sc * a >> 8) + (dc * (255 - a) >> 8)) << shift;
  }
  return out;
}

#if defined(__SSE2__)
// Two pixels' channels as 16-bit lanes blended; `a` holds each pixel's
// alpha in its four lanes.
inline __m128i BlendHalf(__m128i s, __m128i d, __m128i a) {
  const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, a), 8), _mm_srli_epi16(_mm_mullo_epi16(d, inverse), 8));
}

// Four pixels blended.
inline __m128i Blend4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_srli_epi32(s, 24);  // each pixel's alpha in its low byte
  // Alpha into all four 16-bit lanes of its pixel.
  __m128i a = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
  const __m128i aLo = _mm_unpacklo_epi32(a, a), aHi = _mm_unpackhi_epi32(a, a);
  const __m128i lo = BlendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), aLo);
  const __m128i hi = BlendHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), aHi);
  const __m128i mixed = _mm_packus_epi16(lo, hi);
  // Alpha 255 takes the picture, 0 the window, as SDL's blend does.
  const __m128i full = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
  const __m128i none = _mm_cmpeq_epi32(alpha, zero);
  const __m128i out = _mm_or_si128(_mm_and_si128(full, s), _mm_andnot_si128(full, mixed));
  return _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, out));
}
#endif

void BlendRow(const Uint32* s, Uint32* d, int w) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i alphaBits = _mm_set1_epi32(int(0xFF000000u));
  for (; x + 4 <= w; x += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    const __m128i alpha = _mm_and_si128(sv, alphaBits);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) continue;  // all clear
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) == 0xFFFF) {  // all opaque
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sv);
      continue;
    }
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), Blend4(sv, dv));
  }
#endif
  for (; x < w; ++x) d[x] = BlendPixel(s[x], d[x]);
}

#if defined(__x86_64__)
// Eight pixels a step, the same arithmetic as Blend4 (unpacking and packing
// work within each 128-bit half, so the pixels come back in their order).
#define VENTALOFT_BLEND_HALF8(s, d, a)                                               \
  _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, a), 8),                   \
                   _mm256_srli_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a)), 8))
// Eight pixels blended (straight alpha s over d).
__attribute__((target("avx2"))) inline __m256i Blend8(__m256i sv, __m256i dv) {
  const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u)), zero = _mm256_setzero_si256();
  const __m256i alpha = _mm256_and_si256(sv, alphaBits);
  const __m256i none = _mm256_cmpeq_epi32(alpha, zero), full = _mm256_cmpeq_epi32(alpha, alphaBits);
  const __m256i a8 = _mm256_srli_epi32(sv, 24);
  const __m256i a = _mm256_or_si256(a8, _mm256_slli_epi32(a8, 16));
  const __m256i aLo = _mm256_unpacklo_epi32(a, a), aHi = _mm256_unpackhi_epi32(a, a);
  const __m256i lo = VENTALOFT_BLEND_HALF8(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), aLo);
  const __m256i hi = VENTALOFT_BLEND_HALF8(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), aHi);
  const __m256i mixed = _mm256_blendv_epi8(_mm256_packus_epi16(lo, hi), sv, full);
  return _mm256_blendv_epi8(mixed, dv, none);
}

__attribute__((target("avx2"))) void BlendRowAvx2(const Uint32* s, Uint32* d, int w) {
  const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u)), zero = _mm256_setzero_si256();
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
    const __m256i alpha = _mm256_and_si256(sv, alphaBits);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;  // all clear
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBits)) == -1) {     // all opaque
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), sv);
      continue;
    }
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), Blend8(sv, dv));
  }
  if (x == w) return;
  // The last one to seven pixels in one masked step: the pixels past the row
  // are neither read nor written.
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(w - x), lanes);
  const __m256i sv = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + x), mask);
  const __m256i dv = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + x), mask);
  _mm256_maskstore_epi32(reinterpret_cast<int*>(d + x), mask, Blend8(sv, dv));
}
#undef VENTALOFT_BLEND_HALF8
#endif

template <typename T>
T* Row(T* pixels, int pitch, int y) {
  using Byte = std::conditional_t<std::is_const_v<T>, const Uint8, Uint8>;
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(pixels) + long(y) * pitch);
}

}  // namespace

// Asks for a row's cache lines ahead of its use: a picture's rows lie a
// page or more apart (an atlas page's pitch is 4 KB), which the processor's
// own prefetching does not follow, so each row would start with a wait.
inline void Prefetch(const void* row, int bytes) {
  const auto* p = static_cast<const char*>(row);
  for (int at = 0; at < bytes; at += 64) __builtin_prefetch(p + at);
  __builtin_prefetch(p + bytes - 1);
}

bool HasBlendWidth(BlendWidth width) {
  switch (width) {
    case BlendWidth::Best: return true;
#if defined(__SSE2__)
    case BlendWidth::Sse2: return true;
#else
    case BlendWidth::Sse2: return false;
#endif
#if defined(__x86_64__)
    case BlendWidth::Avx2: {
      static const bool has = __builtin_cpu_supports("avx2");
      return has;
    }
#else
    case BlendWidth::Avx2: return false;
#endif
  }
  return false;
}

namespace {
// Whether `width` (Best: the widest the processor has) means AVX2's steps.
bool EightAtATime(BlendWidth width) {
  return (width == BlendWidth::Best || width == BlendWidth::Avx2) && HasBlendWidth(BlendWidth::Avx2);
}
}  // namespace

void BlendRows(PixelRows src, PixelRowsOut dst, int w, int h, BlendWidth width) {
  // Rows come from memory more often than not (a frame's ground and window
  // pass through the cache between one frame's blends and the next): ask
  // for them early enough to arrive before they are blended.
  constexpr int kAhead = 8;
  auto* row = &BlendRow;
#if defined(__x86_64__)
  if (EightAtATime(width)) row = &BlendRowAvx2;
#endif
  const auto* s = static_cast<const Uint32*>(src.pixels);
  auto* d = static_cast<Uint32*>(dst.pixels);
  for (int y = 0; y < std::min(kAhead, h); ++y) Prefetch(Row(s, src.pitch, y), w * 4);
  for (int y = 0; y < h; ++y) {
    if (y + kAhead < h) Prefetch(Row(s, src.pitch, y + kAhead), w * 4);
    row(Row(s, src.pitch, y), Row(d, dst.pitch, y), w);
  }
}

#if defined(__x86_64__)
namespace {
// Eight pixels a step of FillRows's arithmetic; returns the pixels done.
__attribute__((target("avx2"))) int FillRowAvx2(Uint32* row, int w, Uint32 inva, Uint32 add) {
  const __m256i zero = _mm256_setzero_si256(), keep = _mm256_set1_epi16(short(inva)), one = _mm256_set1_epi16(1);
  const __m256i addv = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(add)), zero);
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
    const __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), keep);
    const __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), keep);
    const __m256i outLo =
        _mm256_add_epi16(_mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(lo, one), _mm256_srli_epi16(lo, 8)), 8), addv);
    const __m256i outHi =
        _mm256_add_epi16(_mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(hi, one), _mm256_srli_epi16(hi, 8)), 8), addv);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_packus_epi16(outLo, outHi));
  }
  return x;
}

// Eight pixels a step of one colour; returns the pixels done.
__attribute__((target("avx2"))) int SetRowAvx2(Uint32* row, int w, Uint32 colour) {
  const __m256i v = _mm256_set1_epi32(int(colour));
  int x = 0;
  for (; x + 8 <= w; x += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), v);
  return x;
}
}  // namespace
#endif

void FillRows(PixelRowsOut dst, int w, int h, SDL_Color c, const SDL_PixelFormat& format, BlendWidth width) {
  const Uint32 inva = 255 - c.a;
  // The colour as it lands (times its alpha), in the window's channels.
  const Uint32 r = c.r * c.a / 255, g = c.g * c.a / 255, b = c.b * c.a / 255;
  const Uint32 add = r << format.Rshift | g << format.Gshift | b << format.Bshift;
  const bool avx2 = EightAtATime(width);
  if (inva == 0) {
    // Opaque: what was there counts for nothing (d * 0 / 255 is 0 to the bit).
    for (int y = 0; y < h; ++y) {
      auto* row = Row(static_cast<Uint32*>(dst.pixels), dst.pitch, y);
      int x = 0;
#if defined(__x86_64__)
      if (avx2) x = SetRowAvx2(row, w, add);
#endif
      std::fill(row + x, row + w, add);
    }
    return;
  }
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), keep = _mm_set1_epi16(short(inva)), one = _mm_set1_epi16(1);
  const __m128i addv = _mm_unpacklo_epi8(_mm_set1_epi32(int(add)), zero);
  // x / 255 for x up to 255 * 255, exactly: (x + 1 + (x >> 8)) >> 8.
  auto half = [&](__m128i d) {
    const __m128i x = _mm_mullo_epi16(d, keep);
    return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8), addv);
  };
#endif
  for (int y = 0; y < h; ++y) {
    auto* row = Row(static_cast<Uint32*>(dst.pixels), dst.pitch, y);
    int x = 0;
#if defined(__x86_64__)
    if (avx2) x = FillRowAvx2(row, w, inva, add);
#else
    (void)avx2;
#endif
#if defined(__SSE2__)
    for (; x + 4 <= w; x += 4) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x),
                       _mm_packus_epi16(half(_mm_unpacklo_epi8(d, zero)), half(_mm_unpackhi_epi8(d, zero))));
    }
#endif
    for (; x < w; ++x) {
      const Uint32 d = row[x];
      Uint32 out = 0;
      for (Uint32 shift : {format.Rshift, format.Gshift, format.Bshift})
        out |= (((d >> shift) & 0xFF) * inva / 255) << shift;
      row[x] = out + add;
    }
  }
}

void CopyRows(PixelRows src, PixelRowsOut dst, int w, int h) {
  if (src.pitch == w * 4 && dst.pitch == w * 4) {  // whole rows one after another: one copy
    std::memcpy(dst.pixels, src.pixels, size_t(w) * 4 * h);
    return;
  }
  for (int y = 0; y < h; ++y)
    std::memcpy(Row(static_cast<Uint32*>(dst.pixels), dst.pitch, y), Row(static_cast<const Uint32*>(src.pixels), src.pitch, y),
                size_t(w) * 4);
}

bool BlendsByHand(Uint32 src, Uint32 dst) {
  int sb = 0, db = 0;
  Uint32 sr, sg, sbm, sa, dr, dg, dbm, da;
  if (!SDL_PixelFormatEnumToMasks(src, &sb, &sr, &sg, &sbm, &sa) ||
      !SDL_PixelFormatEnumToMasks(dst, &db, &dr, &dg, &dbm, &da))
    return false;
  return sb == 32 && db == 32 && sa == 0xFF000000u && da == 0 && sr == dr && sg == dg && sbm == dbm;
}

SDL_Surface* SoftCopies::WindowOf(SDL_Renderer* renderer) {
  if (SDL_GetRenderTarget(renderer)) return nullptr;
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  if (!window) return nullptr;
  // Drawn where SDL would only with the whole window as the viewport, unscaled.
  SDL_Rect viewport{};
  float sx = 0, sy = 0;
  SDL_RenderGetViewport(renderer, &viewport);
  SDL_RenderGetScale(renderer, &sx, &sy);
  if (viewport.x != 0 || viewport.y != 0 || sx != 1 || sy != 1) return nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Amask != 0 || SDL_MUSTLOCK(surface))
    return nullptr;
  return surface;
}

void SoftCopies::Queue(SDL_Surface* surface, SDL_Renderer* renderer, const Uint8* src, int pitch, SDL_Rect area,
                       Kind kind, SDL_Color color) {
  if (surface != surface_) {
    Flush(renderer);
    surface_ = surface;
  }
  if (copies_.empty()) {
    top_ = area.y;
    bottom_ = area.y + area.h;
  }
  top_ = std::min(top_, area.y);
  bottom_ = std::max(bottom_, area.y + area.h);
  copies_.push_back({src, pitch, area, kind, color});
}

const SoftCopies::TextureInfo& SoftCopies::InfoOf(SDL_Texture* texture) {
  auto [it, fresh] = infos_.try_emplace(texture, TextureInfo{SDL_PIXELFORMAT_UNKNOWN, 0, 0, nullptr, 0});
  TextureInfo& info = it->second;
  if (!fresh) return info;
  int access = 0;
  // A format the renderer converts to one of its own keeps the texture's
  // pixels elsewhere: locking it would not give them. A streaming texture of
  // the software renderer is a surface of its own: locking gives its
  // pixels, which stay where they are while it lives.
  void* pixels = nullptr;
  if (SDL_QueryTexture(texture, &info.format, &access, &info.w, &info.h) == 0 &&
      access == SDL_TEXTUREACCESS_STREAMING &&
      std::find(formats_.begin(), formats_.end(), info.format) != formats_.end() &&
      SDL_LockTexture(texture, nullptr, &pixels, &info.pitch) == 0) {
    SDL_UnlockTexture(texture);
    info.pixels = static_cast<Uint8*>(pixels);
  }
  return info;
}

SDL_Surface* SoftCopies::Window(SDL_Renderer* renderer) {
  if (renderer == windowOf_) return window_;
  Flush(renderer);
  if (renderer != formatsOf_) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return nullptr;
    formats_.assign(info.texture_formats, info.texture_formats + info.num_texture_formats);
    formatsOf_ = renderer;
  }
  window_ = WindowOf(renderer);
  windowOf_ = renderer;
  return window_;
}

bool SoftCopies::Add(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& from, int x, int y,
                     const SDL_Rect& clip) {
  SDL_Surface* surface = Window(renderer);
  if (!surface) return false;
  const TextureInfo& texel = InfoOf(texture);
  if (!texel.pixels) return false;
  const Uint32 format = texel.format;
  const int tw = texel.w, th = texel.h;
  SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetTextureBlendMode(texture, &mode);
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  if ((mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE) || r != 255 || g != 255 || b != 255 || a != 255)
    return false;
  const Uint32 windowFormat = surface->format->format;
  if (mode == SDL_BLENDMODE_BLEND) {
    if (format != blendFrom_ || windowFormat != blendOnto_) {
      blends_ = BlendsByHand(format, windowFormat);
      blendFrom_ = format;
      blendOnto_ = windowFormat;
    }
    if (!blends_) return false;
  } else if (format != windowFormat) {
    return false;
  }
  // The part of the copy inside the clip, the window and the texture.
  SDL_Rect src = from, area{x, y, from.w, from.h}, bounds{0, 0, surface->w, surface->h}, clipped;
  if (!SDL_IntersectRect(&area, &clip, &clipped) || !SDL_IntersectRect(&clipped, &bounds, &area)) return true;
  src.x += area.x - x;
  src.y += area.y - y;
  if (src.x < 0 || src.y < 0 || src.x + area.w > tw || src.y + area.h > th) return false;
  Queue(surface, renderer, texel.pixels + long(src.y) * texel.pitch + src.x * 4, texel.pitch, area,
        mode == SDL_BLENDMODE_BLEND ? Kind::Blend : Kind::Copy, {});
  return true;
}

bool SoftCopies::AddFill(SDL_Renderer* renderer, const SDL_Rect& rect, SDL_Color color, const SDL_Rect& clip) {
  SDL_Surface* surface = Window(renderer);
  SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
  if (!surface || SDL_GetRenderDrawBlendMode(renderer, &mode) != 0 || mode != SDL_BLENDMODE_BLEND) return false;
  SDL_Rect area, clipped, bounds{0, 0, surface->w, surface->h};
  if (!SDL_IntersectRect(&rect, &clip, &clipped) || !SDL_IntersectRect(&clipped, &bounds, &area)) return true;
  Queue(surface, renderer, nullptr, 0, area, Kind::Fill, color);
  return true;
}

void SoftCopies::Flush(SDL_Renderer* renderer) {
  windowOf_ = nullptr;
  if (copies_.empty()) return;
  SDL_RenderFlush(renderer);
  auto* window = static_cast<Uint8*>(surface_->pixels);
  const int pitch = surface_->pitch;
  // The plain copies (the ground, a picture's opaque middle) and the opaque
  // fills (a window's body) leave nothing of what was under them: what a
  // later one covers of an earlier copy, blend or fill is not done (it would
  // be overwritten).
  std::vector<int> plain, bandPlain;
  for (int i = 0; i < static_cast<int>(copies_.size()); ++i)
    if (Covers(copies_[i])) plain.push_back(i);
  auto run = [&](const Copy& c, int x, int w, int from, int to) {
    const PixelRows src{c.src + long(from - c.to.y) * c.pitch + (x - c.to.x) * 4, c.pitch};
    const PixelRowsOut dst{window + long(from) * pitch + x * 4, pitch};
    switch (c.kind) {
      case Kind::Copy: CopyRows(src, dst, w, to - from); break;
      case Kind::Blend: BlendRows(src, dst, w, to - from); break;
      case Kind::Fill: FillRows(dst, w, to - from, c.color, *surface_->format); break;
    }
  };
  for (int y0 = top_; y0 < bottom_; y0 += kBand) {
    const int y1 = std::min(y0 + kBand, bottom_);
    bandPlain.clear();
    for (int j : plain)
      if (copies_[j].to.y < y1 && copies_[j].to.y + copies_[j].to.h > y0) bandPlain.push_back(j);
    for (int i = 0; i < static_cast<int>(copies_.size()); ++i) {
      const Copy& c = copies_[i];
      const int from = std::max(y0, c.to.y), to = std::min(y1, c.to.y + c.to.h);
      if (from >= to) continue;
      int left = c.to.x, right = c.to.x + c.to.w;
      int coverLeft = right, coverRight = right;  // the span a later plain one covers on these rows
      for (int j : bandPlain) {
        const SDL_Rect& o = copies_[j].to;
        if (j <= i || o.y > from || o.y + o.h < to || o.x >= right || o.x + o.w <= left) continue;
        if (std::min(o.x + o.w, right) - std::max(o.x, left) > coverRight - coverLeft) {
          coverLeft = std::max(o.x, left);
          coverRight = std::min(o.x + o.w, right);
        }
      }
      if (coverLeft > left) run(c, left, coverLeft - left, from, to);
      if (right > coverRight) run(c, coverRight, right - coverRight, from, to);
    }
  }
  copies_.clear();
}

SDL_Texture* TextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  if (TextureAccessFor(renderer) != SDL_TEXTUREACCESS_STREAMING) return SDL_CreateTextureFromSurface(renderer, surface);
  SDL_Texture* t = SDL_CreateTexture(renderer, surface->format->format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
  if (t && SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) == 0) return t;
  if (t) SDL_DestroyTexture(t);
  return SDL_CreateTextureFromSurface(renderer, surface);
}

int TextureAccessFor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  const bool software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  return software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
}

}  // namespace platform_sdl
