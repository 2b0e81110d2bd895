#pragma once
// Turned sprites on SDL's software renderer. The renderer turns a sprite
// (scaling it to its drawn size first, then rotating it with bilinear
// filtering) on every draw; most turned sprites keep their angle frame after
// frame (route objects keep their heading, the plane holds its bank), so the
// turned picture is kept and copied instead.
//
// The kept picture is made by the same renderer, into a target texture, so
// its pixels are the ones a direct draw would blend, and it is copied to the
// place a direct draw puts them. Angles are used to a sixteenth of a degree
// and the turning centre to 1/64 pixel, both for kept and for direct draws. A
// turn seen for the first time is drawn directly; seen again in a later frame,
// its picture is made and kept until it goes unused for a while, within a
// budget of pixels.
#include <map>
#include <string>
#include <tuple>

#include "platform/sdl/SdlHandles.h"

namespace platform_sdl {

class TurnedCopies {
 public:
  explicit TurnedCopies(SDL_Renderer* renderer) : renderer_(renderer) {}

  // What is turned: `rect` of `texture` (the picture of `file` at that
  // size), drawn into `dst` turned by `degrees` (clockwise, SDL's sense)
  // about `centre` (relative to dst's corner), mirrored by `flip`, tinted
  // by `color`. The caller's clip rectangle applies.
  struct Turn {
    const std::string& file;
    SDL_Texture* texture;
    SDL_Rect rect;
    SDL_FRect dst;
    double degrees;
    SDL_FPoint centre;
    int flip;
    SDL_Color color;
  };
  void Draw(const Turn& turn);
  // Ends a frame: pictures unused for `maxIdleFrames` frames are dropped.
  void EndFrame(int maxIdleFrames = 300);

  size_t size() const { return kept_.size(); }
  // Pictures made so far (for tests and benchmarks).
  int madeCount() const { return made_; }

 private:
  // file, picture size, drawn size, angle (1/16 degree), centre (1/64 pixel), flip
  using Key = std::tuple<std::string, int, int, int, int, int, int, int, int>;
  using KeyView = std::tuple<const std::string&, int, int, int, int, int, int, int, int>;
  struct Entry {
    TexturePtr texture;  // empty until seen in a second frame
    int x = 0, y = 0;    // where the drawn rectangle's corner is on it
    long pixels = 0;     // its size
    long firstSeen = 0, lastUsed = 0;
  };
  // Makes the entry's picture; false when it cannot be made.
  bool Make(Entry& e, const Turn& turn, double degrees, SDL_FPoint centre);

  SDL_Renderer* renderer_;
  std::map<Key, Entry, std::less<>> kept_;
  long frame_ = 0;
  long keptPixels_ = 0;
  int made_ = 0;
};

}  // namespace platform_sdl
