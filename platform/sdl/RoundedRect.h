#pragma once
// Triangles for filled rounded rectangles, their outlines and shadows, in
// window pixels, for SDL_RenderGeometry. Edges get a one-pixel feather that
// fades to transparent, since SDL draws geometry without antialiasing.
#include <vector>

#include <SDL.h>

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

}  // namespace platform_sdl
