/*
 * Takes the X server grab on a connection of its own and gives it up once.
 */
#include "BusyXServer.h"

#include <X11/Xlib.h>

namespace sdl_test {

BusyXServer::BusyXServer() : display_(XOpenDisplay(nullptr)) {
  if (!display_) return;
  XGrabServer(display_);
  // Waits until the server has processed the grab.
  XSync(display_, False);
  holding_ = true;
}

void BusyXServer::LetGo() {
  if (!holding_) return;
  holding_ = false;
  XUngrabServer(display_);
  XFlush(display_);
}

BusyXServer::~BusyXServer() {
  LetGo();
  if (display_) XCloseDisplay(display_);
}

}  // namespace sdl_test
