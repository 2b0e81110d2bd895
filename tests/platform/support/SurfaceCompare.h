#pragma once
// Comparing two 32-bit surfaces pixel by pixel, for the painter's tests.
#include <SDL.h>

namespace sdl_test {

// A row of a 32-bit surface.
Uint32* RowOf(SDL_Surface* s, int y);
// The pixels of the area both surfaces cover that differ in the bits of
// `mask` (all 32 by default; 0xFFFFFF leaves out a window's unused fourth byte).
int DifferingPixels(SDL_Surface* a, SDL_Surface* b, Uint32 mask = 0xFFFFFFFF);

}  // namespace sdl_test
