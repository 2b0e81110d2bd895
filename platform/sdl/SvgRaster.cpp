/*
 * Edits the start tag of an SVG's root as plain text, leaving the rest of the document as it was,
 * and hands the result to SDL_image to be drawn. Whole pictures and bands share one rewriting
 * step, SizeRoot, where 0 rows stands for the whole. The banded way cuts the height into strips,
 * rewrites and draws each as a document of its own, waits for them all, then copies them into one
 * surface. Failures come back as nullptr with the reason in SDL's error text.
 */
#include "platform/sdl/SvgRaster.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <future>
#include <regex>
#include <sstream>
#include <vector>

#include <SDL_image.h>

namespace platform_sdl {

namespace {

// Finds the start tag of the root element: "<svg" followed by a space or the
// tag's end (not "<svgfoo"), after any prolog and comments.
bool FindRootTag(const std::string& s, size_t& begin, size_t& end) {
  size_t pos = 0;
  while ((pos = s.find("<svg", pos)) != std::string::npos) {
    // At the very end of the text `next` is '\0', which no test below accepts.
    char next = pos + 4 < s.size() ? s[pos + 4] : '\0';
    if (next == '>' || next == '/' || std::isspace(static_cast<unsigned char>(next))) {
      begin = pos;
      end = s.find('>', pos);
      return end != std::string::npos;
    }
    pos += 4;
  }
  return false;
}

// The whitespace required before a name keeps "width" from matching inside "stroke-width". Group 2
// is the value with its quotes. Bands call this from several threads at once: the statics are
// initialised once, then only read.
const std::regex& AttrRegex(const std::string& name) {
  // One compiled pattern per attribute name we touch; names are fixed.
  static const std::regex width(R"((\s)width\s*=\s*("[^"]*"|'[^']*'))");
  static const std::regex height(R"((\s)height\s*=\s*("[^"]*"|'[^']*'))");
  static const std::regex viewBox(R"((\s)viewBox\s*=\s*("[^"]*"|'[^']*'))");
  static const std::regex par(R"((\s)preserveAspectRatio\s*=\s*("[^"]*"|'[^']*'))");
  if (name == "width") return width;
  if (name == "height") return height;
  if (name == "viewBox") return viewBox;
  return par;
}

std::optional<std::string> GetAttr(const std::string& tag, const std::string& name) {
  std::smatch m;
  if (!std::regex_search(tag, m, AttrRegex(name))) return std::nullopt;
  std::string v = m[2];
  return v.substr(1, v.size() - 2);
}

std::string RemoveAttr(const std::string& tag, const std::string& name) {
  // The whitespace before the attribute goes with it, while the next attribute keeps its own, so
  // the remaining ones stay separated.
  return std::regex_replace(tag, AttrRegex(name), "");
}

// A length in user units ("160", "160px"); 0 when it is not one.
float UserUnits(const std::string& v) {
  char* end = nullptr;
  float f = std::strtof(v.c_str(), &end);
  if (end == v.c_str()) return 0;
  std::string rest(end);
  // "160px" gives 160; "100%" leaves "%" over and gives 0, so no viewBox is derived from it.
  return (rest.empty() || rest == "px") && f > 0 ? f : 0;
}

// The document at the size its root gives.
SurfacePtr Rasterise(const std::string& sized) {
  // The stream reads the string's own bytes without copying them, so `sized` must outlive the
  // load.
  SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
  if (!rw) return nullptr;
  SurfacePtr s(IMG_LoadSVG_RW(rw));
  SDL_RWclose(rw);
  return s;
}

// True when no pixel lets anything through.
bool FullyOpaque(SDL_Surface* s) {
  const Uint32 alpha = s->format->Amask;
  if (!alpha) return true;
  // A layout this loop cannot read, or a failed lock, counts as not opaque, so the picture keeps
  // its alpha.
  if (s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w && opaque; ++x) opaque = (row[x] & alpha) == alpha;
  }
  SDL_UnlockSurface(s);
  return opaque;
}

// Rows [top, top + rows) of the document rasterised at width x height, or
// the whole when rows is 0.
std::optional<std::string> SizeRoot(const std::string& svg, int width, int height, int top, int rows) {
  size_t begin = 0, end = 0;
  if (width <= 0 || height <= 0 || !FindRootTag(svg, begin, end)) return std::nullopt;
  bool selfClosing = end > begin && svg[end - 1] == '/';
  // The attributes alone, without "<svg", "/" or ">": for "<svg/>" the length comes to 0.
  std::string tag = svg.substr(begin + 4, (selfClosing ? end - 1 : end) - begin - 4);
  std::string extra;
  std::optional<std::string> viewBox = GetAttr(tag, "viewBox");
  if (!viewBox) {
    float w = UserUnits(GetAttr(tag, "width").value_or(""));
    float h = UserUnits(GetAttr(tag, "height").value_or(""));
    if (w <= 0 || h <= 0) return std::nullopt;  // nothing to scale from
    viewBox = "0 0 " + std::to_string(w) + " " + std::to_string(h);
    // A band writes its own viewBox below; adding this one too would give the root two.
    if (rows == 0) extra = " viewBox=\"" + *viewBox + "\"";
  }
  if (rows > 0) {
    // The band's own viewBox: the same columns, its share of the rows.
    std::string numbers = *viewBox;
    std::replace(numbers.begin(), numbers.end(), ',', ' ');
    std::istringstream in(numbers);
    double x = 0, y = 0, w = 0, h = 0;
    if (!(in >> x >> y >> w >> h) || w <= 0 || h <= 0) return std::nullopt;
    std::ostringstream box;
    box.precision(9);
    // With viewBox "0 0 100 200" and height 400, rows 100 to 149 become "0 50 100 25". This needs
    // the full height, so `height` becomes the band's only afterwards.
    box << x << ' ' << y + top * h / height << ' ' << w << ' ' << rows * h / height;
    extra = " viewBox=\"" + box.str() + "\"";
    tag = RemoveAttr(tag, "viewBox");
    height = rows;
  }
  for (const char* name : {"width", "height", "preserveAspectRatio"}) tag = RemoveAttr(tag, name);
  std::string root = "<svg width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                     "\" preserveAspectRatio=\"none\"" + extra + tag + (selfClosing ? "/" : "");
  // The tail starts at the tag's ">", which is why `root` ends without one.
  return svg.substr(0, begin) + root + svg.substr(end);
}

}  // namespace

std::optional<std::string> ResizeSvgRoot(const std::string& svg, int width, int height) {
  return SizeRoot(svg, width, height, 0, 0);
}

std::optional<std::string> SvgBand(const std::string& svg, int width, int height, int top, int rows) {
  // 0 rows must be refused here, since SizeRoot would take it for the whole picture.
  if (top < 0 || rows <= 0 || top + rows > height) return std::nullopt;
  return SizeRoot(svg, width, height, top, rows);
}

SurfacePtr RasteriseSvgBands(const std::string& svg, int width, int height, int bands, Uint32 opaqueFormat) {
  // No more bands than rows, so that none is empty. The inner max keeps the clamp's bounds in
  // order when height is 0 or less; SvgBand then refuses the single band.
  bands = std::clamp(bands, 1, std::max(height, 1));
  struct Band {
    SurfacePtr picture;
    Uint32 madeIn = SDL_PIXELFORMAT_UNKNOWN;  // the rasteriser's format
    std::string error;
  };
  std::vector<std::future<Band>> parts;
  for (int i = 0; i < bands; ++i) {
    // Taking each end from the next band's start leaves no gap or overlap: 100 rows in 3 bands
    // start at 0, 33 and 66, with 33, 33 and 34 rows.
    const int top = height * i / bands, rows = height * (i + 1) / bands - top;
    // A single band is deferred: it runs on the calling thread, inside get(). `svg` is captured by
    // reference, which holds because every band is waited for before returning.
    parts.push_back(std::async(bands == 1 ? std::launch::deferred : std::launch::async,
                               [&svg, width, height, top, rows, opaqueFormat] {
      Band b;
      auto band = SvgBand(svg, width, height, top, rows);
      b.picture = band ? Rasterise(*band) : nullptr;
      if (!b.picture) {
        // SDL keeps its error text per thread, so it is copied here and set again on the calling
        // thread.
        b.error = band ? SDL_GetError() : "no usable <svg> root element";
        return b;
      }
      // Noted before any conversion: if another band has transparency, the whole falls back to
      // this format.
      b.madeIn = b.picture->format->format;
      // Converted here, on the band's thread, rather than all at once later.
      if (opaqueFormat != SDL_PIXELFORMAT_UNKNOWN && FullyOpaque(b.picture.get()))
        if (SurfacePtr converted{SDL_ConvertSurfaceFormat(b.picture.get(), opaqueFormat, 0)})
          b.picture = std::move(converted);
      return b;
    }));
  }
  std::vector<Band> done;
  for (auto& part : parts) done.push_back(part.get());
  bool allOpaque = opaqueFormat != SDL_PIXELFORMAT_UNKNOWN;
  for (const Band& b : done) {
    if (!b.picture) {
      SDL_SetError("%s", b.error.c_str());
      return nullptr;
    }
    // One band with transparency, or whose conversion failed, is enough to keep the whole picture
    // in the rasteriser's format.
    allOpaque = allOpaque && b.picture->format->format == opaqueFormat;
  }
  const Uint32 format = allOpaque ? opaqueFormat : done[0].madeIn;
  if (bands == 1 && done[0].picture->format->format == format) return std::move(done[0].picture);
  SurfacePtr whole(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
  if (!whole) return nullptr;
  for (int i = 0; i < bands; ++i) {
    SDL_Surface* band = done[i].picture.get();
    SDL_Rect at{0, height * i / bands, width, band->h};
    // Without blending, the band's alpha is copied as it is rather than mixed with the empty
    // surface.
    SDL_SetSurfaceBlendMode(band, SDL_BLENDMODE_NONE);
    if (SDL_BlitSurface(band, nullptr, whole.get(), &at) != 0) return nullptr;
  }
  return whole;
}

SurfacePtr RasteriseSvg(const std::string& svg, int width, int height) {
  auto sized = ResizeSvgRoot(svg, width, height);
  if (!sized) {
    SDL_SetError("no usable <svg> root element");
    return nullptr;
  }
  return Rasterise(*sized);
}

}  // namespace platform_sdl
