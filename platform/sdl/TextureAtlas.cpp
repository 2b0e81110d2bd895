/*
 * Packs pictures into shared texture pages and hands out slots for them. Add sizes a picture with
 * its border, asks the pages of its format for a place, makes room if there is none, then uploads
 * the pixels and records a slot. Use turns a slot back into a texture and rectangle and stamps
 * slot and page with the current frame. Those stamps decide what may be freed or cleared later, so
 * EndFrame has to advance the frame count between frames. A slot whose serial no longer matches
 * counts as gone, which tells its holder to make the picture again.
 */
#include "platform/sdl/TextureAtlas.h"

#include <algorithm>

#include "engine/Log.h"
#include "platform/sdl/SoftBlit.h"

namespace platform_sdl {

namespace {
constexpr int kEdge = 1;   // pixels of edge copy on each side of a picture
constexpr int kWhite = 4;  // the white block's side, at the page's top-left corner
}  // namespace

SDL_Rect VisibleBounds(SDL_Surface* s) {
  SDL_Rect all{0, 0, s->w, s->h};
  const Uint32 amask = s->format->Amask;
  // The lock is tried last, so a surface refused by the earlier tests is not left locked.
  if (!amask || s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return all;
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    // Each row is scanned inwards from both ends. The backward scan needs no bound, as the forward
    // one has already found a visible pixel in the row.
    int first = 0;
    while (first < s->w && !(row[first] & amask)) ++first;
    if (first == s->w) continue;
    int last = s->w - 1;
    while (!(row[last] & amask)) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  SDL_UnlockSurface(s);
  // No row had a visible pixel, so x1 still has its starting value.
  if (x1 < 0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Uint32 SoftwareBlitFormat(SDL_Renderer* renderer, bool opaque) {
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
    return SDL_PIXELFORMAT_UNKNOWN;
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  const Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32(SDL_PIXELFORMAT_UNKNOWN);
  switch (format) {
    case SDL_PIXELFORMAT_RGB888: return opaque ? format : Uint32(SDL_PIXELFORMAT_ARGB8888);
    case SDL_PIXELFORMAT_ARGB8888: return SDL_PIXELFORMAT_ARGB8888;
    case SDL_PIXELFORMAT_BGR888: return opaque ? format : Uint32(SDL_PIXELFORMAT_ABGR8888);
    case SDL_PIXELFORMAT_ABGR8888: return SDL_PIXELFORMAT_ABGR8888;
    default: return SDL_PIXELFORMAT_UNKNOWN;
  }
}

// ---- ShelfPacker ----

std::optional<int> ShelfPacker::TakeSpan(Shelf& shelf, int w) {
  // The leftmost span wide enough is cut from its left end, which keeps the list sorted: taking 10
  // from 4..100 returns 4 and leaves 14..100. A span used up exactly is removed, so no empty ones
  // remain.
  for (auto it = shelf.free.begin(); it != shelf.free.end(); ++it) {
    if (it->x1 - it->x0 < w) continue;
    int x = it->x0;
    it->x0 += w;
    if (it->x0 == it->x1) shelf.free.erase(it);
    return x;
  }
  return std::nullopt;
}

std::optional<SDL_Rect> ShelfPacker::Allocate(int w, int h) {
  if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
  auto hasSpan = [w](const Shelf& s) {
    return std::any_of(s.free.begin(), s.free.end(), [w](const Span& p) { return p.x1 - p.x0 >= w; });
  };
  auto take = [&](size_t i) -> std::optional<SDL_Rect> {
    std::optional<int> x = TakeSpan(shelves_[i], w);
    if (!x) return std::nullopt;
    return SDL_Rect{*x, shelves_[i].y, w, h};
  };
  // A shelf of about this height with room.
  const int slack = std::max(2, h / 4);
  std::optional<size_t> best;
  for (size_t i = 0; i < shelves_.size(); ++i) {
    const Shelf& s = shelves_[i];
    if (s.h >= h && s.h - h <= slack && hasSpan(s) && (!best || s.h < shelves_[*best].h)) best = i;
  }
  if (best) return take(*best);
  // A wholly free shelf, cut down to this height.
  for (size_t i = 0; i < shelves_.size(); ++i) {
    Shelf& s = shelves_[i];
    // The lowest free shelf that is tall enough is chosen, which leaves taller ones whole for
    // taller pictures.
    if (s.h < h || !s.empty(width_) || (best && shelves_[*best].h <= s.h)) continue;
    best = i;
  }
  if (best) {
    Shelf& s = shelves_[*best];
    if (s.h > h) {
      // The remainder becomes a free shelf directly below, so the shelves still touch and stay in
      // y order: cutting 20 from a shelf at y 100 of height 50 leaves one at 120 of height 30. The
      // insertion can move the vector's storage, so s must not be used after it.
      Shelf rest{s.y + h, s.h - h, {{0, width_}}};
      s.h = h;
      shelves_.insert(shelves_.begin() + static_cast<long>(*best) + 1, rest);
    }
    return take(*best);
  }
  // A new shelf on top.
  if (top() + h <= height_) {
    shelves_.push_back({top(), h, {{0, width_}}});
    return take(shelves_.size() - 1);
  }
  // Any shelf tall enough with room, wasting height.
  for (size_t i = 0; i < shelves_.size(); ++i) {
    const Shelf& s = shelves_[i];
    if (s.h >= h && hasSpan(s) && (!best || s.h < shelves_[*best].h)) best = i;
  }
  if (best) return take(*best);
  return std::nullopt;
}

void ShelfPacker::Release(const SDL_Rect& place) {
  // Shelves have distinct y values, so y alone identifies the one the place came from. A place
  // must be given back once only, or the free spans would overlap.
  auto shelf = std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) { return s.y == place.y; });
  if (shelf == shelves_.end() || place.w <= 0) return;
  std::vector<Span>& free = shelf->free;
  Span span{place.x, place.x + place.w};
  auto at = std::lower_bound(free.begin(), free.end(), span.x0, [](const Span& s, int x) { return s.x0 < x; });
  at = free.insert(at, span);
  // Joins the right neighbour first, then the left: with 0..10 and 30..50 free, releasing 10..30
  // gives 10..50 and then 0..50. Without this, later requests would see only the narrow pieces.
  if (auto next = at + 1; next != free.end() && next->x0 == at->x1) {
    at->x1 = next->x1;
    free.erase(next);
  }
  if (at != free.begin() && (at - 1)->x1 == at->x0) {
    (at - 1)->x1 = at->x1;
    free.erase(at);
  }
  if (shelf->empty(width_)) MergeEmptyShelves();
}

void ShelfPacker::MergeEmptyShelves() {
  std::vector<Shelf> merged;
  for (Shelf& s : shelves_) {
    // Neighbouring free shelves add up their heights, so a taller picture can use the space of
    // several low ones.
    if (!merged.empty() && merged.back().empty(width_) && s.empty(width_))
      merged.back().h += s.h;
    else
      merged.push_back(std::move(s));
  }
  if (!merged.empty() && merged.back().empty(width_)) merged.pop_back();  // the top comes down
  shelves_ = std::move(merged);
}

void ShelfPacker::Clear() { shelves_.clear(); }

// ---- TextureAtlas ----

TextureAtlas::TextureAtlas(SDL_Renderer* renderer, Options options) : renderer_(renderer), options_(options) {
  SDL_RendererInfo info{};
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
    int largest = std::min(info.max_texture_width, info.max_texture_height);
    // A renderer that reports no limit gives 0 here, and the requested page size then stands.
    if (largest > 0) options_.pageSize = std::min(options_.pageSize, largest);
  }
  options_.pageSize = std::max(options_.pageSize, 4 * kWhite);
  options_.maxPages = std::max(options_.maxPages, 1);
  options_.shareDivisor = std::max(options_.shareDivisor, 1);
}

bool TextureAtlas::Accepts(int w, int h) const {
  const long side = options_.pageSize;
  // The white block's shelf takes the top rows of every page, so that height is not available.
  // This check also ensures that a page just cleared has room for any accepted picture.
  if (w <= 0 || h <= 0 || w + 2 * kEdge > side || h + 2 * kEdge > side - kWhite) return false;
  // With the default options the limit is 2048 * 2048 / 16 = 262144 pixels, border included, so a
  // 510 x 510 picture just passes.
  return long(w + 2 * kEdge) * (h + 2 * kEdge) <= side * side / options_.shareDivisor;
}

bool TextureAtlas::NewPage(Uint32 format) {
  // The limit counts pages of all formats together.
  if (pageCount() >= options_.maxPages) return false;
  const int side = options_.pageSize;
  TexturePtr tex(SDL_CreateTexture(renderer_, format, TextureAccessFor(renderer_), side, side));
  if (!tex) {
    engine::log::WarnOnce("sdl-atlas", std::string("cannot make an atlas page: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
  std::vector<Uint32> white(kWhite * kWhite, 0xFFFFFFFF);  // white in any 32-bit format
  SDL_Rect block{0, 0, kWhite, kWhite};
  SDL_UpdateTexture(tex.get(), &block, white.data(), kWhite * 4);
  // The page starts out stamped with the current frame, so it cannot be picked for clearing until
  // a later one.
  pages_.push_back({std::move(tex), ShelfPacker(side, side), frame_, format});
  pages_.back().packer.Allocate(kWhite, kWhite);  // lands at (0, 0): the first place of a clear page
  return true;
}

SDL_Texture* TextureAtlas::FirstPage() {
  if (pages_.empty() && !NewPage(options_.format ? options_.format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888))) return nullptr;
  return pages_.front().texture.get();
}

bool TextureAtlas::IsPage(SDL_Texture* texture) const {
  return texture && std::any_of(pages_.begin(), pages_.end(), [&](const Page& p) { return p.texture.get() == texture; });
}

SDL_FPoint TextureAtlas::WhiteUv() const {
  // The middle of the block, where linear filtering reads only white. The block has the same
  // position on every page, so one point serves them all.
  float c = (kWhite / 2.0f) / options_.pageSize;
  return {c, c};
}

std::optional<std::pair<int, SDL_Rect>> TextureAtlas::Place(int w, int h, Uint32 format) {
  for (int p = 0; p < pageCount(); ++p)
    if (pages_[p].format == format)
      if (auto r = pages_[p].packer.Allocate(w, h)) return std::pair{p, *r};
  return std::nullopt;
}

int TextureAtlas::FreeIdle() {
  int freed = 0;
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
    const Slot& s = slots_[i];
    // With idleFrames at 2, a place last used in frame 10 can be freed from frame 12 on.
    if (s.live && frame_ - s.lastUsed >= options_.idleFrames) {
      Free({i, s.serial});
      ++freed;
    }
  }
  return freed;
}

void TextureAtlas::ResetPage(int page) {
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
    Slot& s = slots_[i];
    if (!s.live || s.page != page) continue;
    s.live = false;
    // Changing the serial makes handles already given out stale, even after the index is reused.
    // The places need no release of their own, as the whole packer is cleared below.
    ++s.serial;
    freeSlots_.push_back(i);
  }
  pages_[page].packer.Clear();
  // Reserves the white block's place again before any picture can take it. Its pixels are still in
  // the texture, so they are not uploaded again.
  pages_[page].packer.Allocate(kWhite, kWhite);
  ++pageResets_;
}

AtlasSlot TextureAtlas::Store(int page, const SDL_Rect& place) {
  int index;
  if (!freeSlots_.empty()) {
    // A reused entry keeps the serial it was given when freed, so only the new handle matches it.
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<int>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.page = page;
  s.place = place;
  s.lastUsed = frame_;
  s.live = true;
  pages_[page].lastUsed = frame_;
  return {index, s.serial};
}

void TextureAtlas::Upload(int page, const SDL_Rect& place, SDL_Surface* picture) {
  SurfacePtr converted;
  SDL_Surface* src = picture;
  if (picture->format->format != pages_[page].format) {
    converted.reset(SDL_ConvertSurfaceFormat(picture, pages_[page].format, 0));
    src = converted.get();
  }
  const int w = picture->w, h = picture->h, pw = place.w;
  // Starts as zeros, which are uploaded if the picture cannot be converted or locked, in place of
  // the pixels of an earlier picture.
  std::vector<Uint32> pixels(static_cast<size_t>(place.w) * place.h, 0);  // 32 bits a pixel
  if (src && SDL_LockSurface(src) == 0) {
    // The picture with its edge rows and columns repeated once around it.
    for (int y = 0; y < place.h; ++y) {
      int sy = std::clamp(y - kEdge, 0, h - 1);
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
      Uint32* out = pixels.data() + static_cast<size_t>(y) * pw;
      // Clamping repeats the border columns: a picture 3 wide fills 5 pixels from columns 0, 0, 1,
      // 2, 2.
      for (int x = 0; x < pw; ++x) out[x] = row[std::clamp(x - kEdge, 0, w - 1)];
    }
    SDL_UnlockSurface(src);
  }
  SDL_UpdateTexture(pages_[page].texture.get(), &place, pixels.data(), pw * 4);
}

AtlasSlot TextureAtlas::Add(SDL_Surface* picture) {
  if (!picture || !Accepts(picture->w, picture->h)) return {};
  const int w = picture->w + 2 * kEdge, h = picture->h + 2 * kEdge;
  Uint32 format = options_.format;
  if (!format) {
    format = picture->format->format;
    if (SDL_BITSPERPIXEL(format) != 32 || SDL_ISPIXELFORMAT_INDEXED(format)) format = SDL_PIXELFORMAT_ARGB8888;
  }
  auto spot = Place(w, h, format);
  // Searching again is worth it only if something was freed. Idle places are freed on pages of
  // every format, though only those of this format can help here.
  if (!spot && FreeIdle() > 0) spot = Place(w, h, format);
  if (!spot && NewPage(format)) spot = Place(w, h, format);
  if (!spot) {
    // The least recently used page of this format that this frame has not drawn from.
    int oldest = -1;
    for (int p = 0; p < pageCount(); ++p)
      if (pages_[p].format == format && pages_[p].lastUsed < frame_ &&
          (oldest < 0 || pages_[p].lastUsed < pages_[oldest].lastUsed))
        oldest = p;
    if (oldest < 0) return {};
    ResetPage(oldest);
    if (auto r = pages_[oldest].packer.Allocate(w, h)) spot = std::pair{oldest, *r};
  }
  if (!spot) return {};
  Upload(spot->first, spot->second, picture);
  return Store(spot->first, spot->second);
}

bool TextureAtlas::Alive(AtlasSlot slot) const {
  return slot.index >= 0 && slot.index < static_cast<int>(slots_.size()) && slots_[slot.index].live &&
         slots_[slot.index].serial == slot.serial;
}

AtlasImage TextureAtlas::Use(AtlasSlot slot) {
  if (!Alive(slot)) return {};
  Slot& s = slots_[slot.index];
  s.lastUsed = frame_;
  // Stamping the page as well protects it from being cleared for the rest of this frame.
  pages_[s.page].lastUsed = frame_;
  return {pages_[s.page].texture.get(),
          {s.place.x + kEdge, s.place.y + kEdge, s.place.w - 2 * kEdge, s.place.h - 2 * kEdge}};
}

void TextureAtlas::Free(AtlasSlot slot) {
  // A stale slot is ignored, so freeing one twice does not release a place that now belongs to
  // another picture.
  if (!Alive(slot)) return;
  Slot& s = slots_[slot.index];
  pages_[s.page].packer.Release(s.place);
  s.live = false;
  ++s.serial;
  freeSlots_.push_back(slot.index);
}

}  // namespace platform_sdl
