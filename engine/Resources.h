#pragma once
// The resource store over the assets folder, addressed by resource path.
//   sprite "Images/Obj/Boom": Images/Obj/Boom.svg (frame 0), Images/Obj/Boom.1.svg, ...
//   clip "Music/star": Music/star.wav
// Lookups are cached; a missing or malformed file is logged once and reads as absent.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Sprite {
  std::string path;   // resource path
  int frame = 0;
  std::string file;   // file on disk
  float width = 0;    // natural size in pixels (the SVG's width and height)
  float height = 0;
};
using SpritePtr = std::shared_ptr<const Sprite>;

struct AudioClip {
  std::string path;
  std::string file;
  double duration = 0;  // seconds
};
using ClipPtr = std::shared_ptr<const AudioClip>;

class Resources {
 public:
  explicit Resources(std::string root = "");
  void SetRoot(std::string root);
  const std::string& root() const { return root_; }

  // Every frame stored at the path, in order; empty when there is none.
  const std::vector<SpritePtr>& LoadAllSprites(const std::string& path);
  // One frame, or nullptr.
  SpritePtr LoadSprite(const std::string& path, int frame = 0);
  ClipPtr LoadClip(const std::string& path);
  // Whether the path's sprites were read already (a later load reads no file).
  bool SpritesLoaded(const std::string& path) const { return sprites_.count(path) > 0; }

 private:
  std::string root_;
  std::map<std::string, std::vector<SpritePtr>> sprites_;
  std::map<std::string, ClipPtr> clips_;
};

// Reads the natural size of an SVG document; false when it is not a usable SVG
// (no root element, no positive size in pixels, or not closed by "</svg>").
bool ReadSvgSize(const std::string& text, float& width, float& height);

}  // namespace engine
