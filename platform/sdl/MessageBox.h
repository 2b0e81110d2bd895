#pragma once
// A message in a small window of its own, for what must be told before (or
// instead of) the game's window: shown only where a display is there.
#include <string>

namespace platform_sdl {

// Whether a desktop session's display is there to show a window on (X11 or Wayland).
bool DisplayAvailable();

// Shows `message` (lines split at '\n', long ones wrapped) under `title` in
// the game's font, with one button labelled `button`, and waits until the
// player closes it (the button, Return, Space, Escape or the window's close
// control). Without the game's font, SDL's own message box says it. False
// (and nothing shown) when no display is there or no window can be made.
bool ShowErrorMessage(const std::string& title, const std::string& message, const std::string& button);

}  // namespace platform_sdl
