// Build-time tool: rasterises an SVG to a square PNG of the given size with
// the same SVG renderer the game uses (SDL_image). Usage: svg2png IN.svg OUT.png SIZE
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: svg2png IN.svg OUT.png SIZE\n");
    return 2;
  }
  int size = std::atoi(argv[3]);
  SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
  if (!rw || size <= 0) {
    std::fprintf(stderr, "svg2png: cannot read %s\n", argv[1]);
    return 1;
  }
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
  SDL_RWclose(rw);
  if (!s) {
    std::fprintf(stderr, "svg2png: %s\n", IMG_GetError());
    return 1;
  }
  int rc = IMG_SavePNG(s, argv[2]) == 0 ? 0 : 1;
  SDL_FreeSurface(s);
  return rc;
}
