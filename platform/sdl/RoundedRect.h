#pragma once
// Triangles for filled rounded rectangles, their outlines and shadows, in
// window pixels, for SDL_RenderGeometry. Edges get a one-pixel feather that
// fades to transparent, since SDL draws geometry without antialiasing.
#include <vector>

#include <SDL.h>

#include "platform/sdl/SdlHandles.h"

namespace platform_sdl {

struct Geometry {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

// Appends a filled rounded rectangle (window pixels, y down); radius is
// clamped to half the shorter side.
void AddRoundedRect(Geometry& g, SDL_FRect r, float radius, SDL_Color color);
// Appends a band `width` pixels wide just inside the rectangle's edge.
void AddRoundedOutline(Geometry& g, SDL_FRect r, float radius, float width, SDL_Color color);

// The same shapes drawn from a texture in nine pieces: the top-left corner
// of a filled rounded rectangle (band 0) or of its outline `band` pixels
// wide, white with the shape's coverage as alpha and the same one-pixel
// edge feather. Texel (i, j) is centred at (i - 0.5, j - 0.5) pixels from
// the rectangle's corner, so the mask starts a pixel outside the edge. Past
// CornerReach from the corner the shape no longer curves: the mask's last
// two rows and columns are the straight edge's profile. The mask is
// ceil(CornerReach) + 3 texels square.
float CornerReach(float radius, float band);
SurfacePtr CornerMask(float radius, float band);
// The corner mask with its three mirror images beside and below it: all four
// corners of the shape, 2n texels square, so that a renderer that cannot
// mirror cheaply (SDL's software one) copies every piece as it is. With
// `straight`, that many texels of the straight edge's profile (the corner's
// texel n - 2) lie between the corners, 2n + straight texels square, so that
// the edges are copied in lengths of up to `straight` instead of stretched.
SurfacePtr FourCornerMask(float radius, float band, int straight = 0);

}  // namespace platform_sdl
