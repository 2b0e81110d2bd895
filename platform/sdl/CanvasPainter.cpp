#include "platform/sdl/CanvasPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/FontLocator.h"

namespace platform_sdl {

namespace {

using engine::Rect;
using engine::TextAlign;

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

}  // namespace

CanvasPainter::CanvasPainter(SDL_Renderer* renderer, const FontFace& font, std::string assetsRoot)
    : renderer_(renderer),
      assetsRoot_(std::move(assetsRoot)),
      sprites_(renderer),
      texts_(renderer, font.file, font.index) {}

void CanvasPainter::SetClip(const SDL_Rect& clip) {
  if (clip.x == clip_.x && clip.y == clip_.y && clip.w == clip_.w && clip.h == clip_.h) return;
  clip_ = clip;
  SDL_RenderSetClipRect(renderer_, &clip_);
}

void CanvasPainter::Draw(const engine::DrawList& list, const Letterbox& box) {
  box_ = box;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The letterbox bars take the scene's background colour too, never black.
  SDL_Color bg = ToSdl(list.clearColor);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer_);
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
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void CanvasPainter::EndFrame() {
  sprites_.EndFrame();
  texts_.EndFrame();
}

void CanvasPainter::DrawOne(const engine::DrawSprite& s) {
  if (!s.sprite || s.color.a <= 0) return;
  bool flipX = s.rect.w < 0, flipY = s.rect.h < 0;
  Rect r = Normalised(s.rect);
  Rect drawn = s.preserveAspect ? FitAspect(r, s.sprite->width, s.sprite->height) : r;
  bool turned = std::fmod(std::abs(s.rotation), 360.0f) > 1e-3f;
  SDL_FRect dst;
  if (turned) {
    dst = box_.ToWindowRect(drawn);
  } else {
    // Unrotated sprites land on whole pixels at exactly their raster size: crisp.
    SDL_Rect px = box_.ToWindowPixels(drawn);
    dst = {float(px.x), float(px.y), float(px.w), float(px.h)};
  }
  int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
  const engine::Sprite& sp = *s.sprite;
  std::string looked;  // only built for a sprite with no file of its own
  if (sp.file.empty()) looked = assetsRoot_ + "/" + sp.path + (sp.frame ? "." + std::to_string(sp.frame) : "") + ".svg";
  const std::string& file = sp.file.empty() ? looked : sp.file;
  SDL_Texture* tex = sprites_.Get(file, w, h);
  if (!tex) return;
  SDL_Color c = ToSdl(s.color);
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (!turned && !flip) {
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
    return;
  }
  engine::Vec2 pivot = box_.ToWindow(engine::Vec2{r.x + s.pivot.x * r.w, r.y + s.pivot.y * r.h});
  SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
  // Counter-clockwise on the y-up canvas is clockwise in SDL's y-down angles.
  SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, -s.rotation, &centre, static_cast<SDL_RendererFlip>(flip));
}

void CanvasPainter::DrawOne(const engine::DrawRect& d) {
  SDL_FRect f = box_.ToWindowRect(Normalised(d.rect));
  float scale = box_.scale;
  float radius = d.radius * scale;
  geometry_.Clear();
  if (d.shadowOffset != 0 && d.shadowAlpha > 0 && d.color.a > 0) {
    float off = d.shadowOffset * scale;
    SDL_Color shadow{Byte(d.shadowColor.r), Byte(d.shadowColor.g), Byte(d.shadowColor.b), Byte(d.shadowAlpha * d.color.a)};
    AddRoundedRect(geometry_, {f.x + off, f.y + off, f.w, f.h}, radius, shadow);
  }
  if (d.color.a > 0) AddRoundedRect(geometry_, f, radius, ToSdl(d.color));
  if (d.outline > 0 && d.outlineColor.a > 0)
    AddRoundedOutline(geometry_, f, radius, std::max(d.outline * scale, 1.0f), ToSdl(d.outlineColor));
  if (geometry_.indices.empty()) return;
  SDL_RenderGeometry(renderer_, nullptr, geometry_.vertices.data(), static_cast<int>(geometry_.vertices.size()),
                     geometry_.indices.data(), static_cast<int>(geometry_.indices.size()));
}

void CanvasPainter::DrawOne(const engine::DrawText& t) {
  if (t.text.empty() || t.color.a <= 0) return;
  SDL_FRect f = box_.ToWindowRect(Normalised(t.rect));
  SDL_Color c = ToSdl(t.color);
  int column = Column(t.align), row = Row(t.align);
  TextKey key{
      .text = t.text,
      .pixelSize = std::max(1, static_cast<int>(std::lround(t.fontSize * box_.scale))),
      .rgba = Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a,
      .wrapWidth = t.wrap ? std::max(1, static_cast<int>(std::floor(f.w))) : 0,
      .bold = t.bold,
      .lineAlign = column == 0 ? TTF_WRAPPED_ALIGN_LEFT : column == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER,
  };
  TextTexture tex = texts_.Get(key);
  if (!tex.texture) return;
  float x = column == 0 ? f.x : column == 2 ? f.x + f.w - tex.w : f.x + (f.w - tex.w) / 2;
  float y = row == 0 ? f.y : row == 2 ? f.y + f.h - tex.h : f.y + (f.h - tex.h) / 2;
  // Glyphs are rendered for whole pixels; keep them there.
  SDL_FRect dst{std::round(x), std::round(y), float(tex.w), float(tex.h)};
  SDL_RenderCopyF(renderer_, tex.texture, nullptr, &dst);
}

}  // namespace platform_sdl
