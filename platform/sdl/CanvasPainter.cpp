#include "platform/sdl/CanvasPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sdl/FontLocator.h"
#include "platform/sdl/SoftBlit.h"
#include "platform/sdl/TextFit.h"

namespace platform_sdl {

namespace {

using engine::Rect;
using engine::TextAlign;

// The software renderer's masks hold this much straight edge between their corners.
constexpr int kStraightTexels = 64;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(engine::Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// A rectangle with a negative width or height (a mirrored scale) made positive.
Rect Normalised(Rect r) {
  if (r.w < 0) r = {r.x + r.w, r.y, -r.w, r.h};
  if (r.h < 0) r = {r.x, r.y + r.h, r.w, -r.h};
  return r;
}

// The largest rectangle of the sprite's own shape centred inside r.
Rect FitAspect(const Rect& r, float naturalW, float naturalH) {
  if (naturalW <= 0 || naturalH <= 0 || r.w <= 0 || r.h <= 0) return r;
  float aspect = naturalW / naturalH;
  if (r.w / r.h > aspect) {
    float w = r.h * aspect;
    return {r.x + (r.w - w) / 2, r.y, w, r.h};
  }
  float h = r.w / aspect;
  return {r.x, r.y + (r.h - h) / 2, r.w, h};
}

int Column(TextAlign a) {  // 0 left, 1 centre, 2 right
  switch (a) {
    case TextAlign::TopLeft: case TextAlign::Left: case TextAlign::BottomLeft: return 0;
    case TextAlign::TopRight: case TextAlign::Right: case TextAlign::BottomRight: return 2;
    default: return 1;
  }
}

int Row(TextAlign a) {  // 0 top, 1 middle, 2 bottom
  switch (a) {
    case TextAlign::TopLeft: case TextAlign::Top: case TextAlign::TopRight: return 0;
    case TextAlign::BottomLeft: case TextAlign::Bottom: case TextAlign::BottomRight: return 2;
    default: return 1;
  }
}

bool Batches(SDL_Renderer* renderer, CanvasPainter::Batching batching) {
  if (batching != CanvasPainter::Batching::Auto) return batching == CanvasPainter::Batching::On;
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
}

// The corners of an upright rectangle: top-left, top-right, bottom-right, bottom-left.
void Corners(const SDL_FRect& r, SDL_FPoint (&out)[4]) {
  out[0] = {r.x, r.y};
  out[1] = {r.x + r.w, r.y};
  out[2] = {r.x + r.w, r.y + r.h};
  out[3] = {r.x, r.y + r.h};
}

// A window up to 1024 pixels tall (the 540 x 960 default) fits a frame's
// pictures on one 1024 page, a quarter of the memory of a 2048 page; larger
// windows draw larger pictures and get the larger pages. A window resized
// later keeps its pages: the atlas opens more pages when it needs room.
int BatchedPageSize(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return 2048;
  return std::max(w, h) <= 1024 ? 1024 : 2048;
}

// Whether `rect` of a texture is copied at its own size onto whole pixels:
// then each of its pixels lands on one window pixel, and one fully
// transparent changes nothing.
bool Unscaled(const SDL_Rect& rect, const SDL_FRect& dst) {
  return dst.w == float(rect.w) && dst.h == float(rect.h) && dst.x == std::floor(dst.x) && dst.y == std::floor(dst.y);
}

// A stand-in (another size of the picture, drawn while its own is being
// made) within a pixel of the size drawn is copied at its own size where the
// picture goes: to the eye the same for the frame or two until its own
// arrives (a ground tile's rounded edge moving by a pixel asks for such a
// size), where scaling a window-sized picture takes a software renderer
// tens of milliseconds.
void StandInUnscaled(const SDL_Rect& rect, SDL_FRect& dst) {
  if (std::abs(dst.w - float(rect.w)) > 1 || std::abs(dst.h - float(rect.h)) > 1) return;
  dst = {std::round(dst.x), std::round(dst.y), float(rect.w), float(rect.h)};
}

// Narrows an unscaled copy to the picture's visible part (`shown`, within
// `src`; w < 0 when not known); false when nothing of it is visible.
bool VisiblePart(const SDL_Rect& shown, SDL_Rect& src, SDL_FRect& dst) {
  if (shown.w < 0 || shown.h < 0) return true;
  if (shown.w == 0 || shown.h == 0) return false;
  src = {src.x + shown.x, src.y + shown.y, shown.w, shown.h};
  dst = {dst.x + float(shown.x), dst.y + float(shown.y), float(shown.w), float(shown.h)};
  return true;
}

}  // namespace

CanvasPainter::CanvasPainter(SDL_Renderer* renderer, const FontFace& font, std::string assetsRoot, Batching batching)
    : renderer_(renderer),
      assetsRoot_(std::move(assetsRoot)),
      batching_(Batches(renderer, batching)),
      // Software drawing gains nothing from large pages; its pages hold the
      // format it blends fastest onto the window (each picture's own where
      // there is none).
      atlas_(renderer, {.pageSize = batching_ ? BatchedPageSize(renderer) : kSoftwarePageSize,
                        .format = batching_ ? Uint32(SDL_PIXELFORMAT_ARGB8888) : SoftwareBlitFormat(renderer, false)}),
      sprites_(atlas_, batching_),
      turned_(renderer),
      texts_(atlas_, font.file, font.index) {}

void CanvasPainter::UseTexture(SDL_Texture* texture) {
  if (texture == batchTexture_) return;
  Flush();
  batchTexture_ = texture;
}

void CanvasPainter::Flush() {
  if (batch_.indices.empty()) return;
  SDL_RenderGeometry(renderer_, batchTexture_, batch_.vertices.data(), static_cast<int>(batch_.vertices.size()),
                     batch_.indices.data(), static_cast<int>(batch_.indices.size()));
  ++drawCalls_;
  batch_.Clear();
}

void CanvasPainter::Quad(const AtlasImage& image, const SDL_FPoint (&corners)[4], SDL_Color color, int flip) {
  UseTexture(image.texture);
  int tw = 0, th = 0;
  SDL_QueryTexture(image.texture, nullptr, nullptr, &tw, &th);
  if (tw <= 0 || th <= 0) return;
  float u0 = float(image.rect.x) / tw, u1 = float(image.rect.x + image.rect.w) / tw;
  float v0 = float(image.rect.y) / th, v1 = float(image.rect.y + image.rect.h) / th;
  if (flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
  if (flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
  PushQuad(corners, color, u0, v0, u1, v1);
}

void CanvasPainter::PushQuad(const SDL_FPoint (&corners)[4], SDL_Color color, float u0, float v0, float u1, float v1) {
  const int base = static_cast<int>(batch_.vertices.size());
  batch_.vertices.push_back({corners[0], color, {u0, v0}});
  batch_.vertices.push_back({corners[1], color, {u1, v0}});
  batch_.vertices.push_back({corners[2], color, {u1, v1}});
  batch_.vertices.push_back({corners[3], color, {u0, v1}});
  batch_.indices.insert(batch_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

AtlasImage CanvasPainter::Mask(float radius, float band) {
  MaskEntry& e = masks_[{static_cast<int>(std::lround(radius * 8)), static_cast<int>(std::lround(band * 8))}];
  e.lastUsed = frame_;
  if (AtlasImage image = atlas_.Use(e.slot)) return image;
  SurfacePtr mask = CornerMask(radius, band);
  e.slot = mask ? atlas_.Add(mask.get()) : AtlasSlot{};
  return atlas_.Use(e.slot);
}

AtlasImage CanvasPainter::TintedMask(int radius, int band, SDL_Color color) {
  const Uint32 rgba = Uint32(color.r) << 24 | Uint32(color.g) << 16 | Uint32(color.b) << 8 | color.a;
  TintedEntry& e = tinted_[{radius, band, rgba}];
  e.lastUsed = frame_;
  if (!e.texture) {
    // A texture of its own in the shape's colour, with a length of straight
    // edge between the corners: SDL's software renderer blends a picture
    // without colour or alpha modulation several times faster, and pays
    // far more for a stretched copy than for a few plain ones.
    SurfacePtr mask = FourCornerMask(float(radius), float(band), kStraightTexels);
    if (!mask) return {};
    for (int y = 0; y < mask->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(mask->pixels) + y * mask->pitch);
      for (int x = 0; x < mask->w; ++x) {
        // The alpha as modulating the white mask gives it.
        const Uint32 a = (row[x] >> 24) * color.a / 255;
        row[x] = a << 24 | Uint32(color.r) << 16 | Uint32(color.g) << 8 | color.b;
      }
    }
    e.texture.reset(SDL_CreateTexture(renderer_, mask->format->format, TextureAccessFor(renderer_), mask->w, mask->h));
    if (!e.texture || SDL_UpdateTexture(e.texture.get(), nullptr, mask->pixels, mask->pitch) != 0) {
      e.texture.reset();
      return {};
    }
    SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
    e.size = mask->w;
  }
  return {e.texture.get(), {0, 0, e.size, e.size}};
}

CanvasPainter::RectPieces CanvasPainter::PiecesOf(const engine::DrawRect& d, SDL_FRect f, float scale) {
  RectPieces out;
  if (d.shadowOffset != 0 && d.shadowAlpha > 0 && d.color.a > 0) {
    const float off = d.shadowOffset * scale;
    out.at[out.n++] = {{f.x + off, f.y + off, f.w, f.h},
                       0,
                       {Byte(d.shadowColor.r), Byte(d.shadowColor.g), Byte(d.shadowColor.b), Byte(d.shadowAlpha * d.color.a)}};
  }
  if (d.color.a > 0) out.at[out.n++] = {f, 0, ToSdl(d.color)};
  if (d.outline > 0 && d.outlineColor.a > 0) out.at[out.n++] = {f, std::max(d.outline * scale, 1.0f), ToSdl(d.outlineColor)};
  return out;
}

AtlasImage CanvasPainter::ShapeMask(SDL_FRect r, float& radius, float& band) {
  const float half = std::min(r.w, r.h) / 2;
  // The same size steps as the mask's key.
  radius = std::round(std::clamp(radius, 0.0f, half) * 8) / 8;
  band = band > 0 ? std::round(std::min(band, half) * 8) / 8 : 0;
  if (band > 0 && band < 0.125f) band = 0.125f;
  return Mask(radius, band);
}

bool CanvasPainter::Shape(SDL_FRect r, float radius, float band, SDL_Color color) {
  if (r.w <= 0 || r.h <= 0 || color.a == 0) return true;
  AtlasImage mask = ShapeMask(r, radius, band);
  if (!mask) return false;
  UseTexture(mask.texture);
  const float m = CornerReach(radius, band), page = float(atlas_.pageSize());
  // Nine pieces, from a pixel outside the edge: corners from the mask (mirrored
  // on the right and at the bottom), edges stretched from its last rows or
  // columns, the middle from the white block.
  const float xs[4] = {r.x - 1, r.x + m, r.x + r.w - m, r.x + r.w + 1};
  const float ys[4] = {r.y - 1, r.y + m, r.y + r.h - m, r.y + r.h + 1};
  // The straight pieces sample across the last two columns (or rows), which
  // are alike: a texture span of zero width is drawn in one colour by SDL's
  // software triangles.
  const float n = float(mask.rect.w);
  const float from[3] = {0, n - 1.5f, m + 1}, to[3] = {m + 1, n - 0.5f, 0};
  const SDL_FPoint white = atlas_.WhiteUv();
  for (int row = 0; row < 3; ++row) {
    if (ys[row + 1] <= ys[row]) continue;
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] <= xs[col]) continue;
      SDL_FPoint corners[4];
      Corners({xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]}, corners);
      if (row == 1 && col == 1) {
        if (band <= 0) PushQuad(corners, color, white.x, white.y, white.x, white.y);
        continue;
      }
      PushQuad(corners, color, (mask.rect.x + from[col]) / page, (mask.rect.y + from[row]) / page,
               (mask.rect.x + to[col]) / page, (mask.rect.y + to[row]) / page);
    }
  }
  return true;
}

void CanvasPainter::SetClip(const SDL_Rect& clip) {
  if (clip.x == clip_.x && clip.y == clip_.y && clip.w == clip_.w && clip.h == clip_.h) return;
  Flush();
  clip_ = clip;
  SDL_RenderSetClipRect(renderer_, &clip_);
}

void CanvasPainter::Draw(const engine::DrawList& list, const Letterbox& box) {
  box_ = box;
  sprites_.Collect(!later_);
  drawCalls_ = 0;
  batchTexture_ = nullptr;
  batch_.Clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The letterbox bars take the scene's background colour too, never black.
  SDL_Color bg = ToSdl(list.clearColor);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  if (!GroundCovers(list)) SDL_RenderClear(renderer_);
  SDL_Rect canvas{box.x, box.y, box.w, box.h};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  clip_ = {0, 0, 0, 0};
  for (const engine::DrawItem& item : list.items) {
    SDL_Rect clip = canvas;
    if (item.clipped) {
      SDL_Rect own = box.ToWindowPixels(item.clip);
      if (!SDL_IntersectRect(&canvas, &own, &clip)) continue;
    }
    SetClip(clip);
    std::visit([this](const auto& what) { DrawOne(what); }, item.what);
  }
  Flush();
  soft_.Flush(renderer_);
  soft_.ForgetTextures();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

bool CanvasPainter::GroundCovers(const engine::DrawList& list) {
  int w = 0, h = 0;
  if (batching_ || SDL_GetRenderTarget(renderer_) || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
  if (box_.x != 0 || box_.y != 0 || box_.w != w || box_.h != h) return false;  // bars to fill
  std::vector<std::pair<float, float>> rows;  // spans of the window's height covered across its width
  for (const engine::DrawItem& item : list.items) {
    const auto* s = std::get_if<engine::DrawSprite>(&item.what);
    if (!s || item.clipped || !s->sprite || ToSdl(s->color).a != 255) break;
    const SpritePlace p = Place(*s);
    if (p.turned) break;
    const SpriteImage image =
        sprites_.Get(p.file(*s), p.w, p.h, later_ ? SpriteCache::Later::Allowed : SpriteCache::Later::No);
    if (!image || !image.opaque) break;
    if (p.dst.x <= 0 && p.dst.x + p.dst.w >= float(w)) rows.emplace_back(p.dst.y, p.dst.y + p.dst.h);
  }
  std::sort(rows.begin(), rows.end());
  float covered = 0;
  for (const auto& [top, bottom] : rows) {
    if (top > covered) break;
    covered = std::max(covered, bottom);
  }
  return covered >= float(h);
}

void CanvasPainter::EndFrame() {
  sprites_.EndFrame();
  turned_.EndFrame();
  texts_.EndFrame();
  evictMasks_(masks_, frame_, 300, [](const MaskEntry& m) { return m.lastUsed; },
              [this](MaskEntry& m) { atlas_.Free(m.slot); });
  // A shape fading in or out has a colour a frame: those go soon.
  evictTinted_(tinted_, frame_, 60, [](const TintedEntry& m) { return m.lastUsed; });
  atlas_.EndFrame();
  ++frame_;
}

CanvasPainter::SpritePlace CanvasPainter::Place(const engine::DrawSprite& s) const {
  return Place(s, box_, assetsRoot_);
}

CanvasPainter::SpritePlace CanvasPainter::Place(const engine::DrawSprite& s, const Letterbox& box,
                                                const std::string& assetsRoot) {
  SpritePlace p;
  p.flipX = s.rect.w < 0;
  p.flipY = s.rect.h < 0;
  p.r = Normalised(s.rect);
  Rect drawn = s.preserveAspect ? FitAspect(p.r, s.sprite->width, s.sprite->height) : p.r;
  p.turned = std::fmod(std::abs(s.rotation), 360.0f) > 1e-3f;
  if (p.turned) {
    p.dst = box.ToWindowRect(drawn);
  } else {
    // Unrotated sprites land on whole pixels at exactly their raster size: crisp.
    SDL_Rect px = box.ToWindowPixels(drawn);
    p.dst = {float(px.x), float(px.y), float(px.w), float(px.h)};
  }
  p.w = static_cast<int>(std::lround(p.dst.w));
  p.h = static_cast<int>(std::lround(p.dst.h));
  const engine::Sprite& sp = *s.sprite;
  // Only built for a sprite with no file of its own.
  if (sp.file.empty()) p.looked = assetsRoot + "/" + sp.path + (sp.frame ? "." + std::to_string(sp.frame) : "") + ".svg";
  return p;
}

std::vector<TextKey> CanvasPainter::TextsOf(const engine::DrawList& list, const Letterbox& box) {
  std::vector<TextKey> out;
  for (const engine::DrawItem& item : list.items)
    if (const auto* t = std::get_if<engine::DrawText>(&item.what); t && !t->text.empty() && t->color.a > 0)
      out.push_back(Key(*t, box));
  return out;
}

std::vector<CanvasPainter::Picture> CanvasPainter::PicturesOf(const engine::DrawList& list, const Letterbox& box,
                                                              const std::string& assetsRoot) {
  std::vector<Picture> out;
  for (const engine::DrawItem& item : list.items) {
    const auto* s = std::get_if<engine::DrawSprite>(&item.what);
    if (!s || !s->sprite || s->color.a <= 0) continue;
    SpritePlace p = Place(*s, box, assetsRoot);
    const SDL_FRect& d = p.dst;
    if (p.w <= 0 || p.h <= 0 || d.x >= box.x + box.w || d.x + d.w <= box.x || d.y >= box.y + box.h || d.y + d.h <= box.y)
      continue;
    Picture want{p.file(*s), p.w, p.h};
    if (std::find(out.begin(), out.end(), want) == out.end()) out.push_back(std::move(want));
  }
  return out;
}

bool CanvasPainter::Visible(const SDL_FRect& r, bool turned, float inset) const {
  // A turned picture may reach out of its rectangle by up to half its diagonal.
  const float grow = turned ? 0.5f * std::hypot(r.w, r.h) : 0;
  return r.x - grow < clip_.x + clip_.w - inset && r.x + r.w + grow > clip_.x + inset &&
         r.y - grow < clip_.y + clip_.h - inset && r.y + r.h + grow > clip_.y + inset;
}

bool CanvasPainter::Prepare(const engine::DrawList& list, const Letterbox& box, double textBudgetMs,
                            bool exactPictures) {
  box_ = box;
  sprites_.StartHandOver();
  sprites_.Collect();
  const Uint64 start = SDL_GetPerformanceCounter();
  const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000;
  bool ready = true, rendered = false;
  const SDL_Rect canvas{box.x, box.y, box.w, box.h};
  for (const engine::DrawItem& item : list.items) {
    clip_ = canvas;
    if (item.clipped) {
      SDL_Rect own = box.ToWindowPixels(item.clip);
      if (!SDL_IntersectRect(&canvas, &own, &clip_)) continue;
    }
    if (const auto* s = std::get_if<engine::DrawSprite>(&item.what)) {
      if (!s->sprite || s->color.a <= 0) continue;
      SpritePlace p = Place(*s);
      // A scene's first frame waits anyway: even its small pictures are made
      // on the raster thread. Later, one that comes into view at once (an
      // explosion, a panel's picture), not scrolling in from outside, is
      // made in its frame unless it is large: a millisecond or two, where
      // one from the raster thread would hold the frame.
      const float sliver = exactPictures ? 0 : float(box.h) * kSliverOfHeight;
      const bool inView = Visible(p.dst, p.turned, sliver);
      const SpriteCache::Later later = !later_                                ? SpriteCache::Later::No
                                       : exactPictures                        ? SpriteCache::Later::Always
                                       : inView && p.w * p.h < kInViewNowPixels ? SpriteCache::Later::No
                                                                              : SpriteCache::Later::Allowed;
      SpriteImage image = sprites_.Get(p.file(*s), p.w, p.h, later);
      // Later in a scene, a picture still being made holds the frame only
      // once more than a sliver of it is in view: a landmark scrolling in
      // at an edge is left out of the frames until its picture comes (a
      // few rows of it missing), rather than the whole window stopping.
      if (exactPictures && image && !image.exact && Visible(p.dst, p.turned)) ready = false;
      if (image.waiting && inView) ready = false;
    } else if (const auto* t = std::get_if<engine::DrawText>(&item.what)) {
      if (t->text.empty() || t->color.a <= 0) continue;
      TextKey key = Key(*t);
      if (texts_.Has(key)) continue;
      if (rendered && static_cast<double>(SDL_GetPerformanceCounter() - start) > textBudgetMs * ticksPerMs) {
        ready = false;  // the rest in a later frame
        continue;
      }
      texts_.Get(key);
      rendered = true;
    }
  }
  clip_ = {0, 0, 0, 0};
  // Textures made this frame: a scene's first frame is drawn in the next,
  // so that it costs no more than any other.
  if (exactPictures && sprites_.handedOver() > 0) ready = false;
  return ready;
}

void CanvasPainter::PrepareAhead(const std::vector<engine::DrawItem>& ahead, const Letterbox& box,
                                 double textBudgetMs) {
  if (!later_ || ahead.empty()) return;
  box_ = box;
  const Uint64 start = SDL_GetPerformanceCounter();
  const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000;
  bool rendered = false;
  for (const engine::DrawItem& item : ahead) {
    if (const auto* r = std::get_if<engine::DrawRect>(&item.what)) {
      ShapeMasks(*r);
    } else if (const auto* s = std::get_if<engine::DrawSprite>(&item.what)) {
      if (!s->sprite) continue;
      const SpritePlace p = Place(*s);
      sprites_.Get(p.file(*s), p.w, p.h, SpriteCache::Later::Always);
    } else if (const auto* t = std::get_if<engine::DrawText>(&item.what)) {
      if (t->text.empty()) continue;
      const TextKey key = Key(*t);
      if (!texts_.Has(key)) {
        if (textBudgetMs <= 0) continue;
        if (rendered && static_cast<double>(SDL_GetPerformanceCounter() - start) > textBudgetMs * ticksPerMs) continue;
        rendered = true;
      }
      texts_.Get(key);  // kept from eviction as if drawn
      // The window's figures are new labels in the same face.
      texts_.KeepFont(key.pixelSize);
    }
  }
}

void CanvasPainter::DrawOne(const engine::DrawSprite& s) {
  if (!s.sprite || s.color.a <= 0) return;
  const SpritePlace p = Place(s);
  // Out of view it is not drawn; with pictures later it is still asked for,
  // so that a landmark about to scroll in has its raster made on time.
  const bool inView = Visible(p.dst, p.turned);
  if (!inView && !later_) return;
  const int rasters = sprites_.rasterCount();
  SpriteImage image = sprites_.Get(p.file(s), p.w, p.h, later_ ? SpriteCache::Later::Allowed : SpriteCache::Later::No);
  if (sprites_.rasterCount() != rasters) soft_.ForgetTextures();  // textures made (and maybe dropped)
  if (!image || !inView) return;
  const SDL_Color c = ToSdl(s.color);
  SetModes(image, p, c);
  const int flip = (p.flipX ? SDL_FLIP_HORIZONTAL : 0) | (p.flipY ? SDL_FLIP_VERTICAL : 0);
  const engine::Vec2 pivot = box_.ToWindow(engine::Vec2{p.r.x + s.pivot.x * p.r.w, p.r.y + s.pivot.y * p.r.h});
  if (batching_) {
    BatchedSprite(s, p, image, c, flip, pivot);
    return;
  }
  if (!p.turned && !flip) {
    SDL_SetTextureColorMod(image.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(image.texture, c.a);
    SDL_Rect src = image.rect;
    SDL_FRect dst = p.dst;
    if (!image.exact) StandInUnscaled(src, dst);
    const SDL_FRect at = dst;
    // Only its visible part: the margins around would be blended for nothing.
    const bool whole = image.rect.w == image.w && image.rect.h == image.h;
    if (!whole || !Unscaled(src, dst)) {
      Copy(image.texture, src, dst);
    } else if (VisiblePart(image.shown, src, dst)) {
      const bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
      if (plain && image.solidTexture)
        CopySolidApart(image, at);
      else
        Copy(image.texture, src, dst);
    }
  } else {
    // Counter-clockwise on the y-up canvas is clockwise in SDL's y-down angles.
    soft_.Flush(renderer_);
    turned_.Draw({.file = p.file(s),
                  .texture = image.texture,
                  .rect = image.rect,
                  .dst = p.dst,
                  .degrees = -s.rotation,
                  .centre = {pivot.x - p.dst.x, pivot.y - p.dst.y},
                  .flip = flip,
                  .color = c});
  }
  ++drawCalls_;
}

void CanvasPainter::CopySolidApart(const SpriteImage& image, const SDL_FRect& at) {
  // The visible part in five pieces: the opaque rectangle copied from a
  // texture of its own, the bands above and below it and the two beside it
  // blended.
  const SDL_Rect& v = image.shown;
  const SDL_Rect& o = image.solid;
  const SDL_Rect pieces[] = {
      {v.x, v.y, v.w, o.y - v.y},
      {v.x, o.y + o.h, v.w, v.y + v.h - o.y - o.h},
      {v.x, o.y, o.x - v.x, o.h},
      {o.x + o.w, o.y, v.x + v.w - o.x - o.w, o.h},
  };
  auto copy = [&](const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    const SDL_Rect src{image.rect.x + r.x, image.rect.y + r.y, r.w, r.h};
    const SDL_FRect dst{at.x + float(r.x), at.y + float(r.y), float(r.w), float(r.h)};
    Copy(image.texture, src, dst);
  };
  for (const SDL_Rect& r : pieces) copy(r);
  const SDL_FRect dst{at.x + float(o.x), at.y + float(o.y), float(o.w), float(o.h)};
  Copy(image.solidTexture, {0, 0, o.w, o.h}, dst);
}

void CanvasPainter::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst) {
  if (!batching_ && handCopies_ && Unscaled(src, dst) && soft_.Add(renderer_, texture, src, int(dst.x), int(dst.y), clip_))
    return;
  soft_.Flush(renderer_);
  SDL_RenderCopyF(renderer_, texture, &src, &dst);
}

void CanvasPainter::SetModes(const SpriteImage& image, const SpritePlace& p, SDL_Color c) {
  if (batching_ && !atlas_.IsPage(image.texture)) {
    // A picture of its own drawn upright at its raster size (a background)
    // is sampled nearest, which reads the same texels for less work. The
    // renderer applies the mode at once, so what is queued goes first.
    SDL_ScaleMode want =
        !p.turned && image.rect.w == p.w && image.rect.h == p.h ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    SDL_ScaleMode have = want;
    SDL_GetTextureScaleMode(image.texture, &have);
    if (have != want) {
      Flush();
      SDL_RenderFlush(renderer_);
      SDL_SetTextureScaleMode(image.texture, want);
    }
  }
  // An opaque background drawn opaque needs no blending (half a frame's
  // fill in a software rasteriser). The mode is taken per draw.
  if (image.opaque) {
    SDL_BlendMode want = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, have = want;
    SDL_GetTextureBlendMode(image.texture, &have);
    if (have != want) {
      if (batchTexture_ == image.texture) Flush();  // what is batched keeps its mode
      SDL_SetTextureBlendMode(image.texture, want);
    }
  }
}

void CanvasPainter::BatchedSprite(const engine::DrawSprite& s, const SpritePlace& p, const SpriteImage& image,
                                  SDL_Color c, int flip, engine::Vec2 pivot) {
  // Only the part of the picture the atlas holds (its transparent margins
  // trimmed), where it falls in the mirrored and turned rectangle.
  const SDL_FRect& dst = p.dst;
  const float sx = dst.w / std::max(image.w, 1), sy = dst.h / std::max(image.h, 1);
  const int px = p.flipX ? image.w - image.part.x - image.part.w : image.part.x;
  const int py = p.flipY ? image.h - image.part.y - image.part.h : image.part.y;
  SDL_FPoint corners[4];
  Corners({dst.x + px * sx, dst.y + py * sy, image.part.w * sx, image.part.h * sy}, corners);
  if (p.turned) {
    // Counter-clockwise on the y-up canvas is clockwise on the y-down window.
    const float a = -s.rotation * std::numbers::pi_v<float> / 180, cs = std::cos(a), sn = std::sin(a);
    for (SDL_FPoint& q : corners) {
      float dx = q.x - pivot.x, dy = q.y - pivot.y;
      q = {pivot.x + dx * cs - dy * sn, pivot.y + dx * sn + dy * cs};
    }
  }
  Quad(image, corners, c, flip);
}

std::optional<CanvasPainter::ShapeCut> CanvasPainter::CutShape(SDL_FRect r, float radius, float band,
                                                               SDL_Color color) {
  // On whole pixels with a whole-pixel radius and band, every piece is a
  // plain copy of the mask (the straight edges a one-texel strip stretched).
  const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  const int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
  if (x1 <= x0 || y1 <= y0 || color.a == 0) return std::nullopt;
  const float half = std::min(x1 - x0, y1 - y0) / 2.0f;
  const int rad = static_cast<int>(std::lround(std::clamp(radius, 0.0f, std::floor(half))));
  const int bd = band > 0 ? std::max(1, static_cast<int>(std::lround(std::min(band, std::floor(half))))) : 0;
  return ShapeCut{x0, y0, x1, y1, rad, bd};
}

bool CanvasPainter::CopiedShape(SDL_FRect r, float radius, float band, SDL_Color color) {
  const std::optional<ShapeCut> cut = CutShape(r, radius, band, color);
  if (!cut) return true;
  const auto [x0, y0, x1, y1, rad, bd] = *cut;
  AtlasImage mask = TintedMask(rad, bd, color);
  if (!mask) return false;
  const int m = std::max(rad, bd), n = (mask.rect.w - kStraightTexels) / 2, mx = mask.rect.x, my = mask.rect.y;
  // Columns and rows of the nine pieces in the window, and where each
  // comes from in the four-corner mask: the corner, the straight profile
  // (copied in lengths of up to kStraightTexels) or the mirrored corner.
  const int xs[4] = {x0 - 1, x0 + m, x1 - m, x1 + 1}, ys[4] = {y0 - 1, y0 + m, y1 - m, y1 + 1};
  const int from[3] = {0, n, 2 * n + kStraightTexels - 1 - m}, span[3] = {m + 1, kStraightTexels, m + 1};
  for (int row = 0; row < 3; ++row) {
    if (ys[row + 1] <= ys[row]) continue;
    for (int col = 0; col < 3; ++col) {
      if (xs[col + 1] <= xs[col]) continue;
      if (row == 1 && col == 1) {
        if (bd > 0) continue;
        const SDL_Rect middle{xs[1], ys[1], xs[2] - xs[1], ys[2] - ys[1]};
        ++drawCalls_;
        if (handCopies_ && soft_.AddFill(renderer_, middle, color, clip_)) continue;
        soft_.Flush(renderer_);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(renderer_, &middle);
        continue;
      }
      for (int y = ys[row]; y < ys[row + 1]; y += span[row]) {
        for (int x = xs[col]; x < xs[col + 1]; x += span[col]) {
          const int w = std::min(span[col], xs[col + 1] - x), h = std::min(span[row], ys[row + 1] - y);
          const SDL_Rect src{mx + from[col], my + from[row], w, h}, dst{x, y, w, h};
          Copy(mask.texture, src, {float(dst.x), float(dst.y), float(dst.w), float(dst.h)});
          ++drawCalls_;
        }
      }
    }
  }
  return true;
}

bool CanvasPainter::CopiedRect(const RectPieces& pieces, float radius) {
  for (int i = 0; i < pieces.n; ++i)
    if (!CopiedShape(pieces.at[i].r, radius, pieces.at[i].band, pieces.at[i].color)) return false;
  return true;
}

void CanvasPainter::ShapeMasks(const engine::DrawRect& d) {
  const SDL_FRect f = box_.ToWindowRect(Normalised(d.rect));
  const RectPieces pieces = PiecesOf(d, f, box_.scale);
  for (int i = 0; i < pieces.n; ++i) {
    const RectPiece& p = pieces.at[i];
    float radius = d.radius * box_.scale, band = p.band;
    if (batching_) {
      ShapeMask(p.r, radius, band);  // as Shape asks
    } else if (const std::optional<ShapeCut> cut = CutShape(p.r, radius, band, p.color)) {
      TintedMask(cut->rad, cut->bd, p.color);  // as CopiedShape asks
    }
  }
}

bool CanvasPainter::BatchedRect(const RectPieces& pieces, float radius) {
  // Every piece must have its mask before any is batched, so a shape is
  // never drawn half.
  for (int i = 0; i < pieces.n; ++i) {
    float r = radius, band = pieces.at[i].band;
    if (!ShapeMask(pieces.at[i].r, r, band)) return false;
  }
  for (int i = 0; i < pieces.n; ++i) Shape(pieces.at[i].r, radius, pieces.at[i].band, pieces.at[i].color);
  return true;
}

void CanvasPainter::DrawOne(const engine::DrawRect& d) {
  const SDL_FRect f = box_.ToWindowRect(Normalised(d.rect));
  const float radius = d.radius * box_.scale;
  const RectPieces pieces = PiecesOf(d, f, box_.scale);
  if (batching_ && BatchedRect(pieces, radius)) return;
  if (!batching_ && CopiedRect(pieces, radius)) return;
  geometry_.Clear();
  for (int i = 0; i < pieces.n; ++i) {
    const RectPiece& p = pieces.at[i];
    if (p.band > 0) AddRoundedOutline(geometry_, p.r, radius, p.band, p.color);
    else AddRoundedRect(geometry_, p.r, radius, p.color);
  }
  if (geometry_.indices.empty()) return;
  Flush();
  soft_.Flush(renderer_);
  SDL_RenderGeometry(renderer_, nullptr, geometry_.vertices.data(), static_cast<int>(geometry_.vertices.size()),
                     geometry_.indices.data(), static_cast<int>(geometry_.indices.size()));
  ++drawCalls_;
}

TextKey CanvasPainter::Key(const engine::DrawText& t) const { return Key(t, box_); }

TextKey CanvasPainter::Key(const engine::DrawText& t, const Letterbox& box) {
  SDL_Color c = ToSdl(t.color);
  int column = Column(t.align);
  const TextFitRequest fit = FitRequestOf(t, box.scale);
  // Its alpha is left to DrawOne: a label fading out is made once.
  return TextKey{
      .text = t.text,
      .pixelSize = fit.pixelSize,
      .rgb = Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b,
      .wrapWidth = t.wrap ? fit.boxWidth : 0,
      .bold = t.bold,
      .lineAlign = column == 0 ? TTF_WRAPPED_ALIGN_LEFT : column == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER,
      .boxWidth = fit.boxWidth,
      .boxHeight = fit.boxHeight,
      .minPixelSize = fit.minPixelSize,
  };
}

void CanvasPainter::DrawOne(const engine::DrawText& t) {
  if (t.text.empty() || t.color.a <= 0) return;
  SDL_FRect f = box_.ToWindowRect(Normalised(t.rect));
  SDL_Color c = ToSdl(t.color);
  int column = Column(t.align), row = Row(t.align);
  const int renders = texts_.renderCount();
  TextTexture tex = texts_.Get(Key(t));
  if (texts_.renderCount() != renders) soft_.ForgetTextures();  // textures made (and maybe dropped)
  if (!tex.texture) return;
  float x = column == 0 ? f.x : column == 2 ? f.x + f.w - tex.w : f.x + (f.w - tex.w) / 2;
  float y = row == 0 ? f.y : row == 2 ? f.y + f.h - tex.h : f.y + (f.h - tex.h) / 2;
  // Glyphs are rendered for whole pixels; keep them there.
  SDL_FRect dst{std::round(x), std::round(y), float(tex.w), float(tex.h)};
  if (batching_) {
    SDL_FPoint corners[4];
    Corners(dst, corners);
    Quad({tex.texture, tex.rect}, corners, {255, 255, 255, c.a}, 0);
    return;
  }
  SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex.texture, c.a);
  SDL_Rect src = tex.rect;
  if (Unscaled(src, dst) && !VisiblePart(tex.shown, src, dst)) return;
  Copy(tex.texture, src, dst);
  ++drawCalls_;
}

}  // namespace platform_sdl
