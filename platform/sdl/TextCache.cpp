#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/Log.h"
#include "platform/sdl/IdleEviction.h"
#include "platform/sdl/LastLine.h"

namespace platform_sdl {

namespace {

constexpr long kFontIdleFrames = 60 * 60 * 5;  // five minutes at 60 fps

// ---- line breaking ----
// Chinese text may break between any two characters, but a line never starts
// with closing punctuation nor ends with opening punctuation, and a run of
// Latin letters, digits and signs ("(1.32)", "->>>") stays whole. SDL_ttf's
// own wrapping knows none of this, so lines are broken here and rendered
// with explicit line ends.

// The code point starting at s[i]; i moves past it.
char32_t NextCodePoint(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
  char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  ++i;
  for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

bool NoLineStart(char32_t c) {
  static constexpr char32_t kSet[] = U"，。、：；！？）》」』】〕〉’”％…—·,.:;!?)]}%";
  return std::find(std::begin(kSet), std::end(kSet) - 1, c) != std::end(kSet) - 1;
}
bool NoLineEnd(char32_t c) {
  static constexpr char32_t kSet[] = U"（《「『【〔〈‘“([{";
  return std::find(std::begin(kSet), std::end(kSet) - 1, c) != std::end(kSet) - 1;
}
// Ends a phrase: a good place for a break when the line is well filled.
bool EndsPhrase(char32_t c) {
  static constexpr char32_t kSet[] = U"，。、：；！？,;!?";
  return std::find(std::begin(kSet), std::end(kSet) - 1, c) != std::end(kSet) - 1;
}
bool IsLatin(char32_t c) { return c > 0x20 && c < 0x80; }

// A piece that is never split: a character with the punctuation that clings
// to it, or a Latin run.
struct Piece {
  std::string text;
  bool space = false;   // a space: dropped where the line breaks
  bool phraseEnd = false;
};

std::vector<Piece> Pieces(const std::string& para) {
  std::vector<Piece> out;
  bool glueNext = false;  // the previous piece ended with opening punctuation
  for (size_t i = 0; i < para.size();) {
    size_t start = i;
    char32_t c = NextCodePoint(para, i);
    std::string ch = para.substr(start, i - start);
    if (c == U' ') {
      out.push_back({ch, true, false});
      glueNext = false;
      continue;
    }
    bool latinRun = !out.empty() && !out.back().space && IsLatin(c) && c != U'(' &&
                    !out.back().text.empty() && IsLatin(static_cast<unsigned char>(out.back().text.back()));
    if (!out.empty() && !out.back().space && (glueNext || NoLineStart(c) || latinRun)) {
      out.back().text += ch;
    } else {
      out.push_back({ch, false, false});
    }
    out.back().phraseEnd = EndsPhrase(c);
    glueNext = NoLineEnd(c);
  }
  return out;
}

int Width(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// How far the bold copies reach: one pixel for body text in the default
// window, two at full canvas size.
int BoldReach(int pixelSize) { return std::max(1, (pixelSize + 12) / 24); }

// A lighter synthetic bold than SDL_ttf's (which swells the outlines and fills
// dense characters such as 删 into a blob at small sizes): the glyphs drawn
// again 1..reach pixels to the right, keeping the highest coverage.
SurfacePtr Embolden(SDL_Surface* src, int reach) {
  SurfacePtr in(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!in) return nullptr;
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, in->w + reach, in->h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) return nullptr;
  SDL_LockSurface(in.get());
  SDL_LockSurface(out.get());
  for (int y = 0; y < out->h; ++y) {
    const auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(in->pixels) + y * in->pitch);
    auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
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

}  // namespace

std::string BreakLines(TTF_Font* font, const std::string& text, int width) {
  std::string out;
  size_t from = 0;
  while (true) {
    size_t nl = text.find('\n', from);
    std::string para = text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
    std::vector<Piece> pieces = Pieces(para);
    std::vector<LinePieces> lines;
    size_t i = 0;
    while (i < pieces.size()) {
      while (i < pieces.size() && pieces[i].space && !lines.empty()) ++i;  // no space at a line start
      if (i == pieces.size()) break;
      std::string line;
      size_t first = i, lastPhrase = 0;  // lastPhrase: pieces taken up to a phrase end
      int phraseWidth = 0;
      while (i < pieces.size()) {
        std::string next = line + pieces[i].text;
        int w = Width(font, next);
        if (w > width && i > first) break;
        line = std::move(next);
        ++i;
        if (pieces[i - 1].phraseEnd) {
          lastPhrase = i;
          phraseWidth = w;
        }
      }
      // Broken inside a phrase: go back to the phrase end when that still
      // fills most of the line.
      if (i < pieces.size() && lastPhrase > first && lastPhrase < i && phraseWidth * 10 >= width * 7) i = lastPhrase;
      size_t end = i;
      while (end > first && pieces[end - 1].space) --end;  // no space at a line end
      LinePieces taken;
      for (size_t k = first; k < end; ++k) taken.push_back(pieces[k].text);
      lines.push_back(std::move(taken));
    }
    NoLoneLastCharacter(lines, [font](const std::string& s) { return Width(font, s); }, width);
    if (lines.empty()) lines.emplace_back();
    for (size_t k = 0; k < lines.size(); ++k) {
      if (k) out += '\n';
      std::string line;
      for (const auto& p : lines[k]) line += p;
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line;
    }
    if (nl == std::string::npos) break;
    out += '\n';
    from = nl + 1;
  }
  return out;
}

TextCache::TextCache(TextureAtlas& atlas, std::string fontFile, int faceIndex)
    : atlas_(atlas), fontFile_(std::move(fontFile)), faceIndex_(faceIndex) {}

FontPtr TextCache::OpenFont(const std::string& file, int faceIndex, int pixelSize) {
  FontPtr font(TTF_OpenFontIndex(file.c_str(), pixelSize, faceIndex));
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

void TextCache::AdoptFont(int pixelSize, FontPtr font) {
  FontEntry& entry = fonts_[pixelSize];
  entry.lastUsed = frame_;
  if (!entry.font) entry.font = std::move(font);
}

TextTexture TextCache::Image(Entry& e) {
  if (e.own) return {e.own.get(), {0, 0, e.w, e.h}, e.w, e.h};
  AtlasImage image = atlas_.Use(e.slot);
  if (!image) return {};
  return {image.texture, image.rect, e.w, e.h};
}

SurfacePtr TextCache::RenderSurface(TTF_Font* font, const TextKey& key) {
  if (!font || key.text.empty()) return nullptr;
  const int pixelSize = std::clamp(key.pixelSize, 1, 1000);
  TTF_SetFontWrappedAlign(font, key.lineAlign);
  SDL_Color fg{static_cast<Uint8>(key.rgba >> 24), static_cast<Uint8>(key.rgba >> 16),
               static_cast<Uint8>(key.rgba >> 8), 255};
  // The family has no bold face (see Embolden).
  const int reach = key.bold ? BoldReach(pixelSize) : 0;
  std::string lines = key.wrapWidth > 0 ? BreakLines(font, key.text, std::max(1, key.wrapWidth - reach)) : key.text;
  SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), fg, 0));
  if (surface && reach > 0) surface = Embolden(surface.get(), reach);
  return surface;
}

bool TextCache::Store(const TextKey& key, Entry& e, SurfacePtr surface) {
  if (surface) {
    e.w = surface->w;
    e.h = surface->h;
    e.slot = atlas_.Add(surface.get());
    if (e.slot) return true;
    e.own.reset(SDL_CreateTextureFromSurface(atlas_.renderer(), surface.get()));
  }
  if (!e.own) {
    engine::log::WarnOnce("sdl-text:" + key.text, "cannot render text \"" + key.text + "\": " + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(e.own.get(), SDL_BLENDMODE_BLEND);
  return true;
}

bool TextCache::Render(const TextKey& key, Entry& e) {
  TTF_Font* font = Font(std::clamp(key.pixelSize, 1, 1000));
  if (!font || key.text.empty()) return false;
  SurfacePtr surface = RenderSurface(font, key);
  ++renderCount_;
  return Store(key, e, std::move(surface));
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
  EvictIdle(textures_, frame_, maxIdleFrames, [](const Entry& e) { return e.lastUsed; },
            [this](Entry& e) { atlas_.Free(e.slot); });
  // A font opened again costs several milliseconds (FreeType's hinter looks
  // over the whole CJK face), far more than a label: a size used now and
  // then (a warning every half minute) stays open for a good while.
  EvictIdle(fonts_, frame_, std::max(long(maxIdleFrames), kFontIdleFrames), [](const FontEntry& f) { return f.lastUsed; });
  ++frame_;
}

}  // namespace platform_sdl
