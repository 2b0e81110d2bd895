/*
 * Compares surfaces over their common top-left area, so a size difference alone counts for
 * nothing.
 */
#include "SurfaceCompare.h"

#include <algorithm>

namespace sdl_test {

// The pitch is in bytes, hence the step before the cast.
Uint32* RowOf(SDL_Surface* s, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch); }

int DifferingPixels(SDL_Surface* a, SDL_Surface* b, Uint32 mask) {
  int n = 0;
  for (int y = 0; y < std::min(a->h, b->h); ++y)
    for (int x = 0; x < std::min(a->w, b->w); ++x) n += ((RowOf(a, y)[x] ^ RowOf(b, y)[x]) & mask) != 0;
  return n;
}

}  // namespace sdl_test
