#pragma once
// Shows the software renderer's frames in an X11 window without waiting for
// the X server at each one.
//
// SDL shows a software frame by giving the X server its shared-memory
// picture and then waiting for the server's answer (it must: the next frame
// is drawn into the same picture). When the server answers late, so does
// the game's whole frame: under a busy or virtual machine's X server that
// wait was now and then 8-15 ms, where it is usually half a millisecond.
//
// Here the window surface draws into one of two shared-memory pictures of
// our own, on a connection of our own to the X server, in turn: a frame is
// handed over and the call returns; the server tells when it has copied the
// picture (a completion event), and a picture is drawn into again only once
// it has, two frames later. So the server has a whole frame to answer
// before anything waits for it.
//
// X11 only, with the MIT-SHM extension on a local server; elsewhere Open
// gives nothing and the renderer presents as SDL does.
#include <cstdint>
#include <future>
#include <memory>

struct SDL_Window;
struct SDL_Surface;
struct _XDisplay;

namespace platform_sdl {

// A connection of our own to the X server, opened on a thread of its own
// while the rest starts (it takes a few milliseconds).
class XConnection {
 public:
  static std::future<std::unique_ptr<XConnection>> OpenSoon();
  ~XConnection();
  _XDisplay* display() const { return display_; }

 private:
  explicit XConnection(_XDisplay* d) : display_(d) {}
  _XDisplay* display_;
};

class ShmPresenter {
 public:
  // nullptr when the window is not an X11 one or the server cannot share
  // memory with us; takes the connection either way.
  static std::unique_ptr<ShmPresenter> Open(std::unique_ptr<XConnection> connection, SDL_Window* window);
  ~ShmPresenter();

  // Before a frame is drawn into the window surface: points it at a picture
  // the X server is done with (made afresh when the window's size changed),
  // waiting for the server if it is not yet. False when no picture can be
  // made: then the presenter is done with, and SDL presents.
  bool BeginFrame();
  // Hands the frame drawn since BeginFrame to the X server, without waiting.
  void Show();
  // How long the last BeginFrame waited for the server, in milliseconds.
  double waitedMs() const { return waitedMs_; }
  // Waits until the server has taken every frame handed over (for a test or
  // a tool that then reads the window).
  void WaitShown();

 private:
  struct Picture;
  ShmPresenter(std::unique_ptr<XConnection> connection, SDL_Window* window, unsigned long xwindow);
  bool MakePictures(int w, int h);
  void FreePictures();
  // Takes the server's answers that have arrived; with `waitMs` > 0, waits
  // up to that long for one.
  void TakeAnswers(int waitMs);
  // Waits until the server has taken picture `i`, or gives up on it.
  void WaitFor(int i);
  bool Ours(const void* pixels) const;
  void RestoreSurface();

  std::unique_ptr<XConnection> connection_;
  SDL_Window* window_;
  unsigned long xwindow_;
  void* gc_ = nullptr;
  void* visual_ = nullptr;
  int depth_ = 0;
  int completionEvent_ = 0;
  std::unique_ptr<Picture[]> pictures_;
  int count_ = 0;       // pictures made (2, or 0)
  int drawing_ = -1;    // the picture the surface draws into, -1 before the first frame
  int w_ = 0, h_ = 0;
  void* surfacePixels_ = nullptr;  // the window surface's own pixels, while it draws into ours
  double waitedMs_ = 0;
  bool warned_ = false;
};

}  // namespace platform_sdl
