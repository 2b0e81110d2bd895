/*
 * Shows an error in a window drawn by SDL's software renderer, with SDL's own message box to fall
 * back on. ShowErrorMessage first looks for a display; ShowInGameFont then brings up video and
 * SDL_ttf, ShowWithFont turns the message and the button's label into textures, and RunBox draws
 * them until an event closes the box. Each step takes down what it set up before it returns, so a
 * caller that already runs SDL_ttf keeps it. The call blocks its thread while the box is open.
 */
#include "platform/sdl/MessageBox.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/sdl/FontLocator.h"

namespace platform_sdl {

namespace {

constexpr int kWidth = 640, kMargin = 32, kFontSize = 22, kButtonW = 160, kButtonH = 48;
constexpr SDL_Color kInk{31, 51, 71, 255}, kPaper{250, 246, 238, 255}, kButton{62, 142, 208, 255},
    kButtonInk{255, 255, 255, 255};

// Frees its surface on every way out of ShowWithFont; SDL_FreeSurface takes null, so a render that
// failed needs no check here.
struct Surface {
  SDL_Surface* s = nullptr;
  ~Surface() { SDL_FreeSurface(s); }
};

// Whether the event closes the box: the window closed, Enter, Space or
// Escape, or a click on its button.
bool ClosesBox(const SDL_Event& e, const SDL_Rect& button) {
  if (e.type == SDL_QUIT) return true;
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) return true;
  if (e.type == SDL_KEYDOWN) {
    SDL_Keycode k = e.key.keysym.sym;
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE || k == SDLK_ESCAPE) return true;
  }
  if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
    SDL_Point p{e.button.x, e.button.y};
    if (SDL_PointInRect(&p, &button)) return true;
  }
  return false;
}

// Draws the box and waits until it is closed.
void RunBox(SDL_Renderer* renderer, SDL_Texture* text, const SDL_Surface& textSize, SDL_Texture* label,
            const SDL_Surface& labelSize, int height) {
  // Placed from the bottom edge: with text 60 pixels high the window is 204 high and the button
  // starts at 204 - 32 - 48 = 124, one margin below the text.
  SDL_Rect b{(kWidth - kButtonW) / 2, height - kMargin - kButtonH, kButtonW, kButtonH};
  // The wrapped text is as wide as the box's text area at most: drawn at its own size.
  SDL_Rect area{kMargin, kMargin, textSize.w, textSize.h};
  for (bool open = true; open;) {
    SDL_SetRenderDrawColor(renderer, kPaper.r, kPaper.g, kPaper.b, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, text, nullptr, &area);
    SDL_SetRenderDrawColor(renderer, kButton.r, kButton.g, kButton.b, 255);
    SDL_RenderFillRect(renderer, &b);
    SDL_Rect l{b.x + (b.w - labelSize.w) / 2, b.y + (b.h - labelSize.h) / 2, labelSize.w, labelSize.h};
    SDL_RenderCopy(renderer, label, nullptr, &l);
    SDL_RenderPresent(renderer);
    SDL_Event e;
    // The timeout brings the loop round to a fresh drawing twice a second even when no event
    // comes, so a window whose contents were lost is filled again.
    if (!SDL_WaitEventTimeout(&e, 500)) continue;
    // Drains the waiting events before the next drawing, but stops at the one that closes the box
    // and leaves later ones in the queue.
    do {
      if (ClosesBox(e, b)) open = false;
    } while (open && SDL_PollEvent(&e));
  }
}

// The box with an open font; false when its window or pictures cannot be made.
bool ShowWithFont(TTF_Font* font, const std::string& title, const std::string& message, const std::string& button) {
  bool shown = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* text = nullptr;
  SDL_Texture* label = nullptr;
  Surface textSurface, labelSurface;
  // Rendered before the font turns bold, so the message stays regular and just the button's label
  // is bold. Lines wrap at 640 - 2 * 32 = 576 pixels.
  textSurface.s = TTF_RenderUTF8_Blended_Wrapped(font, message.c_str(), kInk, kWidth - 2 * kMargin);
  TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  labelSurface.s = TTF_RenderUTF8_Blended(font, button.c_str(), kButtonInk);
  // The window comes after the text because its height follows from the wrapped text's height.
  if (textSurface.s && labelSurface.s) {
    int height = kMargin + textSurface.s->h + kMargin + kButtonH + kMargin;
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, height, 0);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer) {
      text = SDL_CreateTextureFromSurface(renderer, textSurface.s);
      label = SDL_CreateTextureFromSurface(renderer, labelSurface.s);
    }
    if (text && label) {
      shown = true;
      RunBox(renderer, text, *textSurface.s, label, *labelSurface.s, height);
    }
  }
  // In reverse order of making: destroying a renderer frees its textures too, so they must go
  // before it.
  if (label) SDL_DestroyTexture(label);
  if (text) SDL_DestroyTexture(text);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  return shown;
}

// The box in the game's font; false when any part of it cannot be made.
bool ShowInGameFont(const std::string& title, const std::string& message, const std::string& button) {
  const FontFace& face = FindGameFont();
  if (!face.found()) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // SDL_ttf counts its initialisations; it is started and quit here only when nobody had it up
  // before.
  bool ttfWasUp = TTF_WasInit() > 0;
  if (!ttfWasUp && TTF_Init() != 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), kFontSize, face.index);
  bool shown = font && ShowWithFont(font, title, message, button);
  // A font must be closed while SDL_ttf is still up, hence before TTF_Quit.
  if (font) TTF_CloseFont(font);
  if (!ttfWasUp) TTF_Quit();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return shown;
}

}  // namespace

// A variable that is set but empty counts as no display.
bool DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

// The fallback box has a button of its own, so `button` is not used there.
bool ShowErrorMessage(const std::string& title, const std::string& message, const std::string& button) {
  if (!DisplayAvailable()) return false;
  if (ShowInGameFont(title, message, button)) return true;
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace platform_sdl
