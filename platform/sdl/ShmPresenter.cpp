#include "platform/sdl/ShmPresenter.h"

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include "engine/Log.h"

namespace platform_sdl {

namespace {
// Longest wait for the server's answer before a picture is drawn into
// anyway (a torn frame rather than a game that stops), in milliseconds.
constexpr int kLongestWaitMs = 500;

// X errors of the calls made while setting up, instead of Xlib's default
// handler, which ends the program. Only the main thread sets up, and SDL
// makes no X call of its own meanwhile.
bool trappedError = false;
int TrapError(Display*, XErrorEvent*) {
  trappedError = true;
  return 0;
}
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* d) : display_(d) {
    XSync(display_, False);
    trappedError = false;
    previous_ = XSetErrorHandler(TrapError);
  }
  // Whether a call since the trap was set failed.
  bool Failed() {
    XSync(display_, False);
    return trappedError;
  }
  ~ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

// A local server only: a remote one cannot see our memory.
bool LocalDisplay(const char* name) { return name && name[0] == ':'; }
}  // namespace

std::future<std::unique_ptr<XConnection>> XConnection::OpenSoon() {
  // Xlib is safe across threads from its 1.8 on; asked for all the same,
  // before any other call of it.
  XInitThreads();
  return std::async(std::launch::async, []() -> std::unique_ptr<XConnection> {
    const char* name = std::getenv("DISPLAY");
    if (!LocalDisplay(name)) return nullptr;
    Display* d = XOpenDisplay(name);
    if (!d) return nullptr;
    if (!XShmQueryExtension(d)) {
      XCloseDisplay(d);
      return nullptr;
    }
    return std::unique_ptr<XConnection>(new XConnection(d));
  });
}

XConnection::~XConnection() { XCloseDisplay(display_); }

struct ShmPresenter::Picture {
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
  bool attached = false;
  bool withServer = false;  // handed over, its completion not yet heard
};

std::unique_ptr<ShmPresenter> ShmPresenter::Open(std::unique_ptr<XConnection> connection, SDL_Window* window) {
  if (!connection || !window) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  Display* d = connection->display();
  XWindowAttributes attributes{};
  {
    ErrorTrap trap(d);
    // The same server as SDL's, or the window is not there.
    if (!XGetWindowAttributes(d, info.info.x11.window, &attributes) || trap.Failed()) return nullptr;
  }
  std::unique_ptr<ShmPresenter> p(new ShmPresenter(std::move(connection), window, info.info.x11.window));
  p->visual_ = attributes.visual;
  p->depth_ = attributes.depth;
  p->completionEvent_ = XShmGetEventBase(d) + ShmCompletion;
  p->gc_ = XCreateGC(d, info.info.x11.window, 0, nullptr);
  if (!p->gc_) return nullptr;
  return p;
}

ShmPresenter::ShmPresenter(std::unique_ptr<XConnection> connection, SDL_Window* window, unsigned long xwindow)
    : connection_(std::move(connection)), window_(window), xwindow_(xwindow), pictures_(new Picture[2]) {}

ShmPresenter::~ShmPresenter() {
  RestoreSurface();
  FreePictures();
  if (gc_) XFreeGC(connection_->display(), static_cast<GC>(gc_));
}

bool ShmPresenter::Ours(const void* pixels) const {
  for (int i = 0; i < count_; ++i)
    if (pictures_[i].image && pixels == pictures_[i].image->data) return true;
  return false;
}

void ShmPresenter::RestoreSurface() {
  if (count_ == 0) return;
  // Only if it still draws into ours: a surface SDL made afresh since (for a
  // new size) has pixels of its own.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface && Ours(surface->pixels)) surface->pixels = surfacePixels_;
}

bool ShmPresenter::MakePictures(int w, int h) {
  Display* d = connection_->display();
  ErrorTrap trap(d);
  for (int i = 0; i < 2; ++i) {
    Picture& p = pictures_[i];
    p.image = XShmCreateImage(d, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap, nullptr, &p.shm,
                              static_cast<unsigned>(w), static_cast<unsigned>(h));
    ++count_;
    if (!p.image || p.image->bits_per_pixel != 32) return false;
    const size_t bytes = static_cast<size_t>(p.image->bytes_per_line) * static_cast<size_t>(h);
    p.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (p.shm.shmid < 0) return false;
    p.shm.shmaddr = p.image->data = static_cast<char*>(shmat(p.shm.shmid, nullptr, 0));
    if (p.shm.shmaddr == reinterpret_cast<char*>(-1)) {
      p.shm.shmaddr = p.image->data = nullptr;
      shmctl(p.shm.shmid, IPC_RMID, nullptr);
      return false;
    }
    p.shm.readOnly = True;
    p.attached = XShmAttach(d, &p.shm) && !trap.Failed();
    // Gone from the system once both sides let go of it, even if we end abruptly.
    shmctl(p.shm.shmid, IPC_RMID, nullptr);
    if (!p.attached) return false;
  }
  w_ = w;
  h_ = h;
  return true;
}

void ShmPresenter::FreePictures() {
  Display* d = connection_->display();
  WaitShown();
  for (int i = 0; i < count_; ++i) {
    Picture& p = pictures_[i];
    if (p.attached) XShmDetach(d, &p.shm);
    if (p.image) {
      p.image->data = nullptr;  // not Xlib's to free
      XDestroyImage(p.image);
    }
    if (p.shm.shmaddr) shmdt(p.shm.shmaddr);
    p = Picture{};
  }
  if (count_ > 0) XSync(d, False);
  count_ = 0;
  drawing_ = -1;
  w_ = h_ = 0;
}

void ShmPresenter::TakeAnswers(int waitMs) {
  Display* d = connection_->display();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type != completionEvent_) continue;
      const auto& done = reinterpret_cast<const XShmCompletionEvent&>(e);
      for (int i = 0; i < count_; ++i)
        if (pictures_[i].shm.shmseg == done.shmseg) pictures_[i].withServer = false;
      waitMs = 0;  // an answer came: enough
    }
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
    if (waitMs <= 0 || left <= 0) return;
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    poll(&fd, 1, left);
  }
}

bool ShmPresenter::BeginFrame() {
  waitedMs_ = 0;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || surface->format->BytesPerPixel != 4) return false;
  if (surface->w != w_ || surface->h != h_) {
    RestoreSurface();
    FreePictures();
    if (!MakePictures(surface->w, surface->h) || pictures_[0].image->bytes_per_line != surface->pitch ||
        pictures_[1].image->bytes_per_line != surface->pitch) {
      FreePictures();
      engine::log::Warning("the window is shown as SDL shows it: no shared picture of its size could be made");
      return false;
    }
  }
  if (!Ours(surface->pixels)) surfacePixels_ = surface->pixels;
  const int next = drawing_ < 0 ? 0 : 1 - drawing_;
  TakeAnswers(0);
  if (pictures_[next].withServer) {
    const auto start = std::chrono::steady_clock::now();
    WaitFor(next);
    waitedMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  drawing_ = next;
  surface->pixels = pictures_[next].image->data;
  return true;
}

void ShmPresenter::WaitFor(int i) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongestWaitMs);
  while (pictures_[i].withServer) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      if (!warned_) engine::log::Warning("the X server has not taken a frame in half a second; drawing on");
      warned_ = true;
      pictures_[i].withServer = false;
      return;
    }
    TakeAnswers(static_cast<int>(left.count()));
  }
}

void ShmPresenter::Show() {
  if (drawing_ < 0) return;
  Picture& p = pictures_[drawing_];
  Display* d = connection_->display();
  XShmPutImage(d, xwindow_, static_cast<GC>(gc_), p.image, 0, 0, 0, 0, static_cast<unsigned>(w_),
               static_cast<unsigned>(h_), True);
  XFlush(d);
  p.withServer = true;
}

void ShmPresenter::WaitShown() {
  for (int i = 0; i < count_; ++i) WaitFor(i);
}

}  // namespace platform_sdl
