#include "platform/sdl/SvgRaster.h"

#include <cctype>
#include <cstdlib>
#include <regex>

#include <SDL_image.h>

namespace platform_sdl {

namespace {

// Finds the start tag of the root element: "<svg" followed by a space or the
// tag's end (not "<svgfoo"), after any prolog and comments.
bool FindRootTag(const std::string& s, size_t& begin, size_t& end) {
  size_t pos = 0;
  while ((pos = s.find("<svg", pos)) != std::string::npos) {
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
  return std::regex_replace(tag, AttrRegex(name), "");
}

// A length in user units ("160", "160px"); 0 when it is not one.
float UserUnits(const std::string& v) {
  char* end = nullptr;
  float f = std::strtof(v.c_str(), &end);
  if (end == v.c_str()) return 0;
  std::string rest(end);
  return (rest.empty() || rest == "px") && f > 0 ? f : 0;
}

}  // namespace

std::optional<std::string> ResizeSvgRoot(const std::string& svg, int width, int height) {
  size_t begin = 0, end = 0;
  if (width <= 0 || height <= 0 || !FindRootTag(svg, begin, end)) return std::nullopt;
  bool selfClosing = end > begin && svg[end - 1] == '/';
  std::string tag = svg.substr(begin + 4, (selfClosing ? end - 1 : end) - begin - 4);
  std::string extra;
  if (!GetAttr(tag, "viewBox")) {
    float w = UserUnits(GetAttr(tag, "width").value_or(""));
    float h = UserUnits(GetAttr(tag, "height").value_or(""));
    if (w <= 0 || h <= 0) return std::nullopt;  // nothing to scale from
    extra = " viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\"";
  }
  for (const char* name : {"width", "height", "preserveAspectRatio"}) tag = RemoveAttr(tag, name);
  std::string root = "<svg width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                     "\" preserveAspectRatio=\"none\"" + extra + tag + (selfClosing ? "/" : "");
  return svg.substr(0, begin) + root + svg.substr(end);
}

SurfacePtr RasteriseSvg(const std::string& svg, int width, int height) {
  auto sized = ResizeSvgRoot(svg, width, height);
  if (!sized) {
    SDL_SetError("no usable <svg> root element");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(sized->data(), static_cast<int>(sized->size()));
  if (!rw) return nullptr;
  SurfacePtr s(IMG_LoadSVG_RW(rw));
  SDL_RWclose(rw);
  return s;
}

}  // namespace platform_sdl
