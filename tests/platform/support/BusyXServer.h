#pragma once
// Another client that holds the X server to itself (XGrabServer): until it
// lets go, the server serves no other client, as a busy server would not.
struct _XDisplay;

namespace sdl_test {

class BusyXServer {
 public:
  BusyXServer();  // holds it, once the server has heard; ok() false without a display
  ~BusyXServer();
  bool ok() const { return display_ != nullptr; }
  void LetGo();

 private:
  _XDisplay* display_ = nullptr;
  bool holding_ = false;
};

}  // namespace sdl_test
