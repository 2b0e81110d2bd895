#pragma once
// The automation script (`--script FILE`): drives a world as a player would
// and checks what the screen shows. One command a line; a line whose first
// non-blank character is '#' is a comment, and " #" ends the arguments of
// every command but expect-text (whose TEXT runs to the end of the line).
//
//   wait SECONDS            let SECONDS of game time pass (at least one frame)
//   frames N                let N frames pass
//   click TARGET            pointer down and up at the centre of TARGET through
//                           world.input(); the frame that handles it passes
//   stick H V               holds the scripted axis at (H, V); "stick 0 0" releases it
//   key NAME                key down and up; the frame that handles it passes
//   pad BUTTON              a gamepad button pressed and released (A, B, Start,
//                           Back, Up, Down, Left, Right), through the platform's
//                           gamepad path; four frames pass
//   pad-stick H V           holds the gamepad's left stick at (H, V); four frames pass
//   expect-focus TARGET     the keyboard / gamepad focus is on TARGET
//   autopilot on|off        the game's pilot flies before every frame
//   expect-scene NAME
//   expect-text TARGET TEXT the label reads exactly TEXT (as set, with any "<br>")
//   expect-active TARGET yes|no
//   dump FILE               the scene as JSON (DumpScene)
//   screenshot FILE         a PNG of the last drawn frame, through the platform
//   quit
//
// A failed expectation, an unknown command, bad arguments or a target not
// found prints "FILE:LINE: what went wrong" on standard error and ends the
// run with status 1; the end of the script or quit ends it with 0. Syntax is
// checked for the whole script before the first frame.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Platform.h"

namespace engine {

class GameObject;
class World;

// TARGET: an object name, or names joined by '/' where each later name is a
// descendant (at any depth) of an object matched by the one before; "NAME#k"
// keeps only the k-th match (from 0) of that step. Objects are matched among
// active objects in hierarchy order (includeInactive: among all live objects).
// The first match of the whole path, or nullptr.
GameObject* FindTarget(const World& world, const std::string& target, bool includeInactive = false);

// The label of a target: its own Text, else the Text of its first active
// direct child that has one (a button's caption); nullptr when none.
class Text;
Text* LabelOf(const GameObject& obj);

// The centre of the object on the canvas: its rectangle's centre for a UI
// object, its position through the main camera for a world object. False
// when a world object has no camera to be seen by.
bool CanvasCentre(const World& world, const GameObject& obj, float& x, float& y);

// {"scene", "frame", "time", "objects": [...], "audio": {"sources", "oneShots"}}.
// Each object: "name", "path", "active" (its own flag), "tag", "position"
// (world; canvas pixels for UI objects), "rotation" (world, degrees),
// "components" (type names), "children"; UI objects add "rect" [left, bottom,
// width, height]; where present "text", "color" (Image, else SpriteRenderer,
// else Text), "sprite" (resource path), "slider" {"min", "max", "value"}.
// Keys keep this order. Takes the one-shots recorded since the previous dump.
nlohmann::ordered_json DumpScene(World& world);

class ScriptRunner : public FrameDriver {
 public:
  // Parses a script; `file` is the name used in messages.
  ScriptRunner(std::string file, const std::string& source);
  // Reads and parses a file; nullopt with a message in `error` when unreadable.
  static std::optional<ScriptRunner> FromFile(const std::string& file, std::string& error);

  // The first syntax error as "FILE:LINE: what", or "" when the script is valid.
  const std::string& syntaxError() const { return syntaxError_; }

  // The game's pilot, called before each frame while "autopilot on"; empty
  // when the game offers none (then "autopilot on" is an error).
  std::function<void(World&, float dt)> autopilot;

  bool BeforeFrame(World& world, Platform& platform, const DrawList& lastFrame, int& status) override;

  // Line of the command running now (1-based), for messages.
  int currentLine() const { return currentLine_; }
  // True once the script has ended: at its end, at quit or at a failure. A
  // run that stops before (window closed, SIGTERM) leaves it false.
  bool finished() const { return finished_; }
  // True once every command has been run (the last may have quit the game).
  bool atEnd() const { return next_ >= commands_.size(); }

 private:
  struct Command {
    int line = 0;
    std::string name;
    std::vector<std::string> args;  // expect-text: {TARGET, TEXT}
  };
  enum class Step { Next, PassFrame, Stop };

  void Parse(const std::string& source);
  std::string CheckSyntax(const Command& c) const;
  Step Execute(const Command& c, World& world, Platform& platform, const DrawList& lastFrame, int& status);
  // One command as it runs: what it may look at and where its status goes.
  struct Run {
    const Command& c;
    World& world;
    Platform& platform;
    const DrawList& lastFrame;
    int& status;
    // The object the command's first argument names, nullptr when none.
    GameObject* Target(bool includeInactive = false) const;
  };
  using Handler = Step (ScriptRunner::*)(Run&);
  // A handler for each command, found by its name.
  Step RunWait(Run& r);
  Step RunFrames(Run& r);
  Step RunClick(Run& r);
  Step RunStick(Run& r);
  Step RunKey(Run& r);
  Step RunPad(Run& r);
  Step RunPadStick(Run& r);
  Step RunExpectFocus(Run& r);
  Step RunAutopilot(Run& r);
  Step RunExpectScene(Run& r);
  Step RunExpectText(Run& r);
  Step RunExpectActive(Run& r);
  Step RunDump(Run& r);
  Step RunScreenshot(Run& r);
  Step RunQuit(Run& r);
  Step Fail(const Command& c, const std::string& what, int& status);

  std::string file_;
  std::vector<Command> commands_;
  std::string syntaxError_;
  size_t next_ = 0;
  int currentLine_ = 0;
  bool finished_ = false;
  int framesLeft_ = 0;
  std::optional<double> waitUntil_;
};

}  // namespace engine
