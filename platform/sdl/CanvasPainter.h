#pragma once
// Draws a frame's draw list onto an SDL renderer: the canvas letterboxed into
// the target, every item scaled to the target's own pixels (sprites
// rasterised at that size, text rendered at that size), black bars around.
// Shared by the window and the offscreen screenshot renderer.
//
// Sprites, text and shapes share the atlas's pages. On a hardware renderer
// everything is drawn as textured triangles with per-vertex colour, and
// consecutive items on the same page and clip go out as one draw call:
// rounded rectangles, outlines and shadows in nine pieces from a corner mask
// and the page's white block, sprites without their transparent margins.
// (llvmpipe, the software GL under Xvfb, pays per draw and per pixel.) The
// software renderer, which gains nothing from batching, copies from the
// pages, and draws shapes in the same nine pieces as plain copies from a
// four-corner mask (its triangles cost far more per pixel).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/DrawList.h"
#include "platform/sdl/IdleEviction.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/RoundedRect.h"
#include "platform/sdl/SoftBlit.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TurnedCopies.h"

namespace platform_sdl {

struct FontFace;

class CanvasPainter {
 public:
  // Sprites come from their files; one with no file is looked up by its
  // resource path under `assetsRoot`.
  enum class Batching { Auto, On, Off };  // Auto: on unless the renderer is the software one
  CanvasPainter(SDL_Renderer* renderer, const FontFace& font, std::string assetsRoot = "",
                Batching batching = Batching::Auto);
  // The side of an atlas page when the painter draws by software.
  static constexpr int kSoftwarePageSize = 1024;
  // The part of the window's height a picture scrolling in may show before
  // the frame waits for it (see Prepare): 20 pixels at 960.
  static constexpr float kSliverOfHeight = 1.0f / 48;
  // Pictures smaller than this (pixels) that come into view at once are
  // made in their frame (see Prepare): an explosion's frame at 1080x1920,
  // 176x176, takes 0.7-1.9 ms.
  static constexpr int kInViewNowPixels = 200 * 200;

  // Draws the whole target: bars, the canvas's clear colour, then the items
  // in order, each clipped to the canvas and to its own clip rectangle.
  void Draw(const engine::DrawList& list, const Letterbox& box);
  // Ends a frame for the caches (evicts what has not been drawn for a while).
  void EndFrame();

  // With pictures later (the window's way), large sprite rasters are made
  // on the raster thread and drawn once they arrive (see SpriteCache);
  // without (the default: screenshots, tests), everything is drawn whole.
  void SetPicturesLater(bool on) { later_ = on; }
  bool picturesLater() const { return later_; }
  // Gets ready to draw the list: asks for every sprite's raster and renders
  // missing texts for up to about `textBudgetMs`. True when every picture
  // and text in view is there to be drawn (a sprite at another size counts,
  // and so does one still being made of which only a sliver is in view: see
  // kSliverOfHeight), false when the frame would lack some: the caller may
  // keep showing the last frame and try again next frame. With
  // `exactPictures` (a scene's first frame), a sprite that would be drawn
  // scaled from another size while its own raster is on its way counts as
  // missing too, a sliver of it in view or more, and so does the frame while
  // rasters are being made textures (see SpriteCache::Collect); its
  // pictures, small ones too, are made on the raster thread meanwhile.
  bool Prepare(const engine::DrawList& list, const Letterbox& box, double textBudgetMs, bool exactPictures = false);

  // Gets ready what a list's hidden windows would draw and its sprites show
  // next (DrawList::ahead), and keeps it while listed: the pictures are
  // asked of the raster thread, the shapes' masks made, and missing labels
  // rendered for up to about `textBudgetMs` (at least one when above 0),
  // their faces kept open. Only with pictures later (the window's way).
  void PrepareAhead(const std::vector<engine::DrawItem>& ahead, const Letterbox& box, double textBudgetMs);

  // A sprite raster a list draws in view: its file and raster size.
  struct Picture {
    std::string file;
    int w = 0, h = 0;
    bool operator==(const Picture&) const = default;
  };
  // The rasters a list will ask for when drawn into `box` (for making them
  // before there is a renderer to draw with: see SpriteCache::Adopt).
  static std::vector<Picture> PicturesOf(const engine::DrawList& list, const Letterbox& box,
                                         const std::string& assetsRoot);
  // The labels a list draws, as the text cache knows them (see TextCache::Adopt).
  static std::vector<TextKey> TextsOf(const engine::DrawList& list, const Letterbox& box);

  // On the software renderer, upright copies at their own size are done by
  // hand (see SoftBlit) unless turned off (for comparing with SDL's own).
  void SetHandCopies(bool on) { handCopies_ = on; }

  SpriteCache& sprites() { return sprites_; }
  TextCache& texts() { return texts_; }
  TextureAtlas& atlas() { return atlas_; }
  const TurnedCopies& turned() const { return turned_; }
  bool batching() const { return batching_; }
  // Draw calls handed to the renderer by the last Draw (a debug figure).
  int drawCalls() const { return drawCalls_; }
  // The rounded shapes' masks kept (a debug figure).
  size_t shapeMasks() const { return masks_.size() + tinted_.size(); }

 private:
  // Where a sprite lands in the window, and the raster size it wants.
  struct SpritePlace {
    engine::Rect r;  // its rectangle on the canvas, made positive
    SDL_FRect dst;
    bool flipX = false, flipY = false, turned = false;
    int w = 0, h = 0;
    std::string looked;  // the file under the assets folder, for a sprite with none
    const std::string& file(const engine::DrawSprite& s) const { return s.sprite->file.empty() ? looked : s.sprite->file; }
  };
  SpritePlace Place(const engine::DrawSprite& s) const;
  static SpritePlace Place(const engine::DrawSprite& s, const Letterbox& box, const std::string& assetsRoot);
  // Whether the list's first pictures, opaque and upright, cover the whole
  // window (the software renderer's: then it is not cleared first).
  bool GroundCovers(const engine::DrawList& list);
  // Whether a window rectangle (turned, maybe) reaches into the clip.
  // In the clip rectangle by more than `inset` pixels each way.
  bool Visible(const SDL_FRect& r, bool turned, float inset = 0) const;
  TextKey Key(const engine::DrawText& t) const;
  static TextKey Key(const engine::DrawText& t, const Letterbox& box);
  void DrawOne(const engine::DrawSprite& s);
  // Sets a picture's scale and blend modes for how it is drawn.
  void SetModes(const SpriteImage& image, const SpritePlace& p, SDL_Color c);
  // Copies an upright, untinted picture placed at `at`: its opaque
  // rectangle unblended, the rest of its visible part blended.
  void CopySolidApart(const SpriteImage& image, const SDL_FRect& at);
  // Copies `src` of a texture onto `dst`: by hand where SoftCopies can, by
  // the renderer otherwise.
  void Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst);
  void BatchedSprite(const engine::DrawSprite& s, const SpritePlace& p, const SpriteImage& image, SDL_Color c,
                     int flip, engine::Vec2 pivot);
  void DrawOne(const engine::DrawRect& r);
  void DrawOne(const engine::DrawText& t);
  void SetClip(const SDL_Rect& clip);
  // Appends a picture's quad to the batch: corners in window pixels
  // (top-left, top-right, bottom-right, bottom-left) and the picture's
  // texture coordinates, mirrored by `flip`.
  void Quad(const AtlasImage& image, const SDL_FPoint (&corners)[4], SDL_Color color, int flip);
  // A quad with texture coordinates (u0, v0) at its first corner and (u1, v1) at its third.
  void PushQuad(const SDL_FPoint (&corners)[4], SDL_Color color, float u0, float v0, float u1, float v1);
  // A filled rounded rectangle (band 0) or its outline, batched in nine
  // pieces from a corner mask; false when the mask cannot be had.
  bool Shape(SDL_FRect r, float radius, float band, SDL_Color color);
  AtlasImage Mask(float radius, float band);
  // The mask Shape draws `r` from, its radius and band put on the mask's
  // size steps (in place).
  AtlasImage ShapeMask(SDL_FRect r, float& radius, float& band);
  // The pieces a rectangle is drawn in, in order: its shadow, its fill and
  // its outline (band > 0), those it has.
  struct RectPiece {
    SDL_FRect r;
    float band;
    SDL_Color color;
  };
  struct RectPieces {
    RectPiece at[3];
    int n = 0;
  };
  static RectPieces PiecesOf(const engine::DrawRect& d, SDL_FRect f, float scale);
  // The software renderer's four-corner mask in a colour (whole pixels).
  AtlasImage TintedMask(int radius, int band, SDL_Color color);
  bool BatchedRect(const RectPieces& pieces, float radius);
  // The software renderer's way (its triangles cost per pixel): the same
  // nine pieces copied from a four-corner mask, the middle filled; false
  // when the mask cannot be had (then a shape may be drawn in part).
  bool CopiedShape(SDL_FRect r, float radius, float band, SDL_Color color);
  // A shape's place on whole pixels and its mask's radius and band, as
  // CopiedShape draws it; none when it draws nothing.
  struct ShapeCut {
    int x0, y0, x1, y1, rad, bd;
  };
  static std::optional<ShapeCut> CutShape(SDL_FRect r, float radius, float band, SDL_Color color);
  // Makes or keeps the masks a rectangle is drawn with, drawing nothing.
  void ShapeMasks(const engine::DrawRect& d);
  bool CopiedRect(const RectPieces& pieces, float radius);
  // Starts batching onto `texture`, handing over what was batched for another.
  void UseTexture(SDL_Texture* texture);
  void Flush();

  SDL_Renderer* renderer_;
  std::string assetsRoot_;
  bool batching_;
  bool later_ = false;
  bool handCopies_ = true;
  TextureAtlas atlas_;  // before the caches: they keep places in it
  SpriteCache sprites_;
  TurnedCopies turned_;  // the software renderer's turned sprites
  TextCache texts_;
  SoftCopies soft_;  // the software renderer's copies done by hand, waiting for the frame's next SDL draw
  Geometry geometry_;
  SDL_Texture* batchTexture_ = nullptr;
  Geometry batch_;
  int drawCalls_ = 0;
  struct MaskEntry {
    AtlasSlot slot;
    long lastUsed = 0;
  };
  std::map<std::pair<int, int>, MaskEntry> masks_;  // (radius, band) in 1/8 pixels
  // The software renderer's masks, in their colours: (radius, band, RGBA).
  struct TintedEntry {
    TexturePtr texture;
    int size = 0;
    long lastUsed = 0;
  };
  std::map<std::tuple<int, int, Uint32>, TintedEntry> tinted_;
  IdleEvictor evictMasks_, evictTinted_;
  long frame_ = 0;
  Letterbox box_;
  SDL_Rect clip_{0, 0, 0, 0};
};

}  // namespace platform_sdl
