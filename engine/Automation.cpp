/*
 * Drives a running world from a text script and writes its state as JSON. Parse turns the source
 * into commands once and keeps the first syntax error; BeforeFrame then runs commands until one
 * needs a frame to pass, and its next call goes on from there. Some handlers queue input, others
 * compare the world with what the script expects, and a mismatch ends the run with status 1.
 * Objects are named by paths that FindTarget resolves against the live hierarchy. Handlers do not
 * check their arguments again, because no command runs once a syntax error is found.
 */
#include "engine/Automation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "engine/Audio.h"
#include "engine/FileIO.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Ui.h"
#include "engine/UiSystem.h"
#include "engine/World.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// A wait ends once engine time is within this of its goal, so summed frame
// times that fall a hair short do not cost an extra frame.
constexpr double kWaitEpsilon = 1e-6;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// ---- targets ----

struct TargetStep {
  std::string name;
  // Counts from 0 among the objects that match the step; unset keeps them all.
  std::optional<size_t> index;
};

// Splits a path at its slashes: "List/item#2/TextName" gives List, then item with index 2, then
// TextName. An empty name anywhere refuses the whole target, as in "a//b", "/a" or "#3".
std::optional<std::vector<TargetStep>> ParseTarget(const std::string& target) {
  std::vector<TargetStep> steps;
  size_t start = 0;
  while (true) {
    size_t slash = target.find('/', start);
    std::string part = target.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    TargetStep step{part, std::nullopt};
    size_t hash = part.rfind('#');
    if (hash != std::string::npos && hash + 1 < part.size()) {
      size_t k = 0;
      auto [end, ec] = std::from_chars(part.data() + hash + 1, part.data() + part.size(), k);
      // The '#' marks an index only when digits run to the end of the part; "a#b" and "a#-1" stay
      // plain names.
      if (ec == std::errc() && end == part.data() + part.size()) step = {part.substr(0, hash), k};
    }
    if (step.name.empty()) return std::nullopt;
    steps.push_back(std::move(step));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return steps;
}

// Live objects in hierarchy order; inactive subtrees left out unless asked.
std::vector<GameObject*> Candidates(const World& world, bool includeInactive) {
  std::vector<GameObject*> out;
  std::function<void(GameObject*)> visit = [&](GameObject* o) {
    // Destroyed objects are left out even when inactive ones are asked for. A parent comes before
    // its children, and the index in a target counts in this order.
    if (o->destroyed() || (!includeInactive && !o->activeSelf())) return;
    out.push_back(o);
    for (GameObject* c : o->children()) visit(c);
  };
  for (GameObject* r : world.roots()) visit(r);
  return out;
}

// Looks at the whole parent chain but not at the object itself, so a path may skip levels:
// "List/TextName" finds a label that sits inside a row of the list.
bool HasAncestorIn(const GameObject& o, const std::unordered_set<const GameObject*>& set) {
  for (GameObject* p = o.parent(); p; p = p->parent())
    if (set.count(p)) return true;
  return false;
}

// ---- numbers ----

// The shortest decimal that reads back as the same float, so the dump shows
// 0.1 rather than 0.10000000149011612.
double Num(float f) {
  // JSON has no number for infinity or NaN, so both are written as 0.
  if (!std::isfinite(f)) return 0;
  char buf[32];
  // Without a precision, to_chars gives the shortest digits that restore the float; reading those
  // digits as a double is what makes the JSON writer print them unchanged.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  double d = f;
  std::from_chars(buf, end, d);
  return d;
}

Json Vec(std::initializer_list<float> values) {
  Json a = Json::array();
  for (float v : values) a.push_back(Num(v));
  return a;
}

// The whole string has to be one finite number: "", "1.5s", "+1" and "inf" are all refused.
bool ParseDouble(const std::string& s, double& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// A negative number parses well enough and is then turned down by the range check.
bool ParseCount(const std::string& s, long long& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

// ---- dump ----

// JSON has an escape for a lone surrogate (\udXXX) but no UTF-8 form, and the
// JSON writer refuses the three-byte form that texts may carry one in. So
// each lone surrogate goes into the tree as a marker (U+10FFFF) with its four
// hex digits, a genuine U+10FFFF as the marker and "M", and WithEscapes turns
// both back in the written text. Other bytes that are not UTF-8 are written
// as U+FFFD.
constexpr char kMarker[] = "\xF4\x8F\xBF\xBF";

std::string Protect(const std::string& s) {
  // The three-byte form of a surrogate starts with 0xED, so a text with neither that byte nor the
  // marker needs no rewriting.
  if (s.find('\xED') == std::string::npos && s.find(kMarker) == std::string::npos) return s;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < s.size();) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    if (b(i) == 0xED && i + 2 < s.size() && b(i + 1) >= 0xA0 && b(i + 1) <= 0xBF &&
        b(i + 2) >= 0x80 && b(i + 2) <= 0xBF) {
      // Puts the code unit together from the low six bits of the last two bytes: ED A0 BD gives
      // 0xD000 | 0x800 | 0x3D = 0xD83D, which goes out as the marker and "d83d".
      unsigned cp = 0xD000u | ((b(i + 1) & 0x3Fu) << 6) | (b(i + 2) & 0x3Fu);
      out += kMarker;
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0xF];
      i += 3;
    } else if (s.compare(i, 4, kMarker) == 0) {
      out += kMarker;
      out += 'M';
      i += 4;
    } else {
      out += s[i++];
    }
  }
  return out;
}

std::string WithEscapes(const std::string& dumped) {
  if (dumped.find(kMarker) == std::string::npos) return dumped;
  std::string out;
  for (size_t i = 0; i < dumped.size();) {
    if (dumped.compare(i, 4, kMarker) == 0 && i + 4 < dumped.size()) {
      if (dumped[i + 4] == 'M') {
        out += kMarker;
        i += 5;
        continue;
      }
      if (i + 8 <= dumped.size()) {
        out += "\\u";
        out.append(dumped, i + 4, 4);
        i += 8;
        continue;
      }
    }
    out += dumped[i++];
  }
  return out;
}

// Describes one object and, by calling itself, its live children. Inactive objects are kept and
// show "active": false. The keys rect, text, color, sprite and slider appear only on objects that
// have something to put there.
Json DumpObject(const GameObject& o) {
  Json j;
  j["name"] = Protect(o.name);
  j["path"] = Protect(o.path());
  j["active"] = o.activeSelf();
  j["tag"] = o.tag;
  Vec3 p = o.position();
  j["position"] = Vec({p.x, p.y, p.z});
  j["rotation"] = Num(o.rotation());
  Json types = Json::array();
  for (auto& c : o.components()) types.push_back(c->TypeName());
  j["components"] = types;
  if (RectTransform* r = o.rect()) {
    Rect cr = r->canvasRect();
    j["rect"] = Vec({cr.x, cr.y, cr.w, cr.h});
  }
  auto* text = o.GetComponent<Text>();
  auto* image = o.GetComponent<Image>();
  auto* sr = o.GetComponent<SpriteRenderer>();
  if (text) j["text"] = Protect(text->text);
  // One colour is reported per object: the image's first, then the sprite renderer's, then the
  // text's. An object with both an Image and a Text therefore shows the image's colour.
  const Color* color = image ? &image->color : sr ? &sr->color : text ? &text->color : nullptr;
  if (color) j["color"] = Vec({color->r, color->g, color->b, color->a});
  // Unlike the colour, this passes over an image that has no sprite and goes on to the sprite
  // renderer.
  const SpritePtr* sprite = image && image->sprite ? &image->sprite : sr && sr->sprite ? &sr->sprite : nullptr;
  if (sprite) j["sprite"] = (*sprite)->path;
  if (auto* s = o.GetComponent<Slider>())
    j["slider"] = Json{{"min", Num(s->minValue())}, {"max", Num(s->maxValue())}, {"value", Num(s->value())}};
  Json children = Json::array();
  for (GameObject* c : o.children())
    if (!c->destroyed()) children.push_back(DumpObject(*c));
  j["children"] = children;
  return j;
}

// Changes the audio system as it reads: taking the one-shots empties their list, so a second dump
// straight after the first shows none of them.
Json DumpAudio(World& world) {
  Json sources = Json::array();
  world.ForEachObject([&](GameObject& o) {
    if (o.destroyed()) return;
    for (auto& c : o.components()) {
      auto* a = dynamic_cast<AudioSource*>(c.get());
      if (!a) continue;
      Json s;
      s["object"] = o.name;
      s["clip"] = a->clip ? Json(a->clip->path) : Json(nullptr);
      s["playing"] = a->isPlaying();
      s["loop"] = a->loop;
      s["volume"] = Num(a->volume());
      sources.push_back(s);
    }
  });
  Json shots = Json::array();
  for (const OneShotRecord& r : world.audio().TakeOneShots())
    shots.push_back(Json{{"object", r.object}, {"clip", r.clip}, {"volume", Num(r.volume)}, {"time", r.time}});
  return Json{{"sources", sources}, {"oneShots", shots}};
}

// ---- commands ----

// Frames that pad and pad-stick let pass.
constexpr int kPadFrames = 4;

// Commands and how many blank-separated arguments each takes (-1: expect-text).
const std::vector<std::pair<std::string, int>>& CommandTable() {
  // A new command also needs an entry in the usage map of CheckSyntax and in the handler map of
  // Execute. Without the first, a wrong argument count makes at() throw; without the second, the
  // command ends the script as quit does.
  static const std::vector<std::pair<std::string, int>> table = {
      {"wait", 1},         {"frames", 1},        {"click", 1},         {"stick", 2},
      {"key", 1},          {"autopilot", 1},     {"expect-scene", 1},  {"expect-text", -1},
      {"expect-active", 2}, {"dump", 1},         {"screenshot", 1},    {"quit", 0},
      {"pad", 1},          {"pad-stick", 2},     {"expect-focus", 1},
  };
  return table;
}

// A run of blanks separates like a single one and yields no empty strings. There is no quoting, so
// "dump my file.json" has two arguments and fails the count check.
std::vector<std::string> SplitBlanks(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    size_t j = i;
    while (j < s.size() && !IsBlank(s[j])) ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// Cuts a trailing comment: a '#' at the start or after a blank.
std::string StripComment(const std::string& s) {
  // In " item#2 # third row" the first '#' has no blank before it and stays part of the target;
  // the cut falls at the second.
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || IsBlank(s[i - 1]))) return s.substr(0, i);
  return s;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// The key names the platforms deliver (see platform/sdl/InputMapper.cpp).
bool IsKeyName(const std::string& k) {
  static const std::unordered_set<std::string> named = {
      "Escape", "Return", "Left", "Right", "Up", "Down", "Space", "Tab", "Shift+Tab", "Backspace",
      "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  // Single characters are lower-case letters and digits only, so "A" is refused.
  if (k.size() == 1) return (k[0] >= 'a' && k[0] <= 'z') || (k[0] >= '0' && k[0] <= '9');
  return named.count(k) > 0;
}

// A screenshot counts as written only when a non-empty regular file holds it
// (a device such as /dev/full swallows the bytes or fails late).
bool IsWrittenFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

}  // namespace

// Narrows the matches step by step: each step keeps the objects of that name that lie somewhere
// below a match of the step before. An index then picks one from the whole list, not one per
// parent. With twelve rows called "item", "item#2/TextName" gives the label in the third row. When
// several objects remain, the first in hierarchy order is returned.
GameObject* FindTarget(const World& world, const std::string& target, bool includeInactive) {
  auto steps = ParseTarget(target);
  if (!steps) return nullptr;
  std::vector<GameObject*> all = Candidates(world, includeInactive);
  std::vector<GameObject*> matches;
  bool first = true;
  for (const TargetStep& step : *steps) {
    // Empty on the first step, which is why that step skips the ancestor test.
    std::unordered_set<const GameObject*> previous(matches.begin(), matches.end());
    std::vector<GameObject*> next;
    for (GameObject* o : all)
      if (o->name == step.name && (first || HasAncestorIn(*o, previous))) next.push_back(o);
    if (step.index) {
      if (*step.index >= next.size()) return nullptr;
      next = {next[*step.index]};
    }
    if (next.empty()) return nullptr;
    matches = std::move(next);
    first = false;
  }
  // Not empty here: ParseTarget returns at least one step, and a step without matches has already
  // returned.
  return matches.front();
}

// Lets a script name a button and read its caption: the object's own Text comes first, then that
// of the first direct child that is active and has one. Deeper descendants are not searched.
Text* LabelOf(const GameObject& obj) {
  if (auto* t = obj.GetComponent<Text>()) return t;
  for (GameObject* c : obj.children()) {
    if (!c->activeSelf() || c->destroyed()) continue;
    if (auto* t = c->GetComponent<Text>()) return t;
  }
  return nullptr;
}

// Gives the point where a click on the object should land. An object with a RectTransform uses the
// middle of its canvas rectangle; another is projected through the main camera, and the result is
// false only when there is no such camera.
bool CanvasCentre(const World& world, const GameObject& obj, float& x, float& y) {
  if (RectTransform* r = obj.rect()) {
    Vec2 c = r->canvasRect().center();
    x = c.x, y = c.y;
    return true;
  }
  Camera* cam = world.mainCamera();
  if (!cam) return false;
  Vec3 s = cam->WorldToScreenPoint(obj.position());
  x = s.x, y = s.y;
  return true;
}

nlohmann::ordered_json DumpScene(World& world) {
  Json j;
  j["scene"] = world.sceneName();
  j["frame"] = world.frameCount();
  j["time"] = world.time();
  Json objects = Json::array();
  for (GameObject* r : world.roots())
    if (!r->destroyed()) objects.push_back(DumpObject(*r));
  j["objects"] = objects;
  j["audio"] = DumpAudio(world);
  return j;
}

// ---- ScriptRunner ----

ScriptRunner::ScriptRunner(std::string file, const std::string& source) : file_(std::move(file)) { Parse(source); }

// Fails only when the file cannot be read. A script with a syntax error still gives a runner, and
// the first BeforeFrame reports the error.
std::optional<ScriptRunner> ScriptRunner::FromFile(const std::string& file, std::string& error) {
  // A regular file of bounded size only: a folder, a FIFO or /dev/zero is refused at once.
  ReadResult r = ReadWholeFile(file);
  if (r.status != ReadStatus::Ok) {
    error = file + ": cannot read the script (" +
            (r.status == ReadStatus::Missing ? std::string("no such file") : ReadFailureReason(r)) + ")";
    return std::nullopt;
  }
  return ScriptRunner(file, r.data);
}

void ScriptRunner::Parse(const std::string& source) {
  std::istringstream in(source);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Scripts saved with CRLF line ends would otherwise carry the '\r' into their last argument.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size() || line[i] == '#') continue;
    size_t end = i;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    Command c{number, line.substr(i, end - i), {}};
    if (c.name == "expect-text") {
      // TEXT is everything after the one blank that follows TARGET.
      size_t t = end;
      while (t < line.size() && IsBlank(line[t])) ++t;
      // For "expect-text Title  a #1" the target is "Title" and the text is " a #1": the second
      // blank, any trailing blanks and a '#' all count as text, since StripComment is not applied
      // here. A target alone expects an empty text.
      size_t te = t;
      while (te < line.size() && !IsBlank(line[te])) ++te;
      if (te > t) c.args.push_back(line.substr(t, te - t));
      if (te < line.size()) c.args.push_back(line.substr(te + 1));
      else if (te > t) c.args.push_back("");
    } else {
      c.args = SplitBlanks(StripComment(line.substr(end)));
    }
    // Parsing goes on after an error, but only the first one is kept for the report.
    if (syntaxError_.empty())
      if (std::string err = CheckSyntax(c); !err.empty()) syntaxError_ = file_ + ":" + std::to_string(number) + ": " + err;
    commands_.push_back(std::move(c));
  }
}

// Returns an empty string for a well-formed command. The count is checked before the values, so
// the later lines can index the arguments freely.
std::string ScriptRunner::CheckSyntax(const Command& c) const {
  const auto& table = CommandTable();
  auto it = std::find_if(table.begin(), table.end(), [&](auto& e) { return e.first == c.name; });
  if (it == table.end()) return "unknown command " + Quote(c.name);
  // Parse gives expect-text either no arguments or exactly two, so an empty list is the only wrong
  // count.
  if (it->second < 0) return c.args.empty() ? "expect-text needs a TARGET and a TEXT" : "";
  if (static_cast<int>(c.args.size()) != it->second) {
    static const std::map<std::string, std::string> usage = {
        {"wait", "wait SECONDS"},     {"frames", "frames N"},        {"click", "click TARGET"},
        {"stick", "stick H V"},       {"key", "key NAME"},           {"autopilot", "autopilot on|off"},
        {"expect-scene", "expect-scene NAME"}, {"expect-active", "expect-active TARGET yes|no"},
        {"dump", "dump FILE"},        {"screenshot", "screenshot FILE"}, {"quit", "quit"},
        {"pad", "pad BUTTON"},        {"pad-stick", "pad-stick H V"}, {"expect-focus", "expect-focus TARGET"},
    };
    return "expected \"" + usage.at(c.name) + "\"";
  }
  double d = 0;
  long long n = 0;
  if (c.name == "wait" && (!ParseDouble(c.args[0], d) || d < 0))
    return "wait needs a number of seconds, not " + Quote(c.args[0]);
  if (c.name == "frames" && !ParseCount(c.args[0], n))
    return "frames needs a whole number of frames, not " + Quote(c.args[0]);
  if (c.name == "stick" || c.name == "pad-stick")
    for (const auto& a : c.args)
      if (!ParseDouble(a, d)) return c.name + " needs two numbers, not " + Quote(a);
  if (c.name == "pad") {
    static const std::set<std::string> buttons = {"A", "B", "Start", "Back", "Up", "Down", "Left", "Right"};
    if (!buttons.count(c.args[0])) return "pad needs A, B, Start, Back, Up, Down, Left or Right, not " + Quote(c.args[0]);
  }
  if (c.name == "key" && !IsKeyName(c.args[0])) return "unknown key name " + Quote(c.args[0]);
  if (c.name == "autopilot" && c.args[0] != "on" && c.args[0] != "off")
    return "autopilot takes on or off, not " + Quote(c.args[0]);
  if (c.name == "expect-active" && c.args[1] != "yes" && c.args[1] != "no")
    return "expect-active takes yes or no, not " + Quote(c.args[1]);
  return "";
}

// Returns Stop so that a handler can report, set the exit status and end the script in a single
// return statement.
ScriptRunner::Step ScriptRunner::Fail(const Command& c, const std::string& what, int& status) {
  std::fprintf(stderr, "%s:%d: %s\n", file_.c_str(), c.line, what.c_str());
  std::fflush(stderr);
  status = 1;
  return Step::Stop;
}

// True lets the coming frame run; false means the script is over and status holds its result.
// Later calls keep returning false and leave status alone.
bool ScriptRunner::BeforeFrame(World& world, Platform& platform, const DrawList& lastFrame, int& status) {
  if (finished_) return false;
  // Checked ahead of the commands, so a mistake on the last line stops the script before its first
  // command has any effect.
  if (!syntaxError_.empty()) {
    std::fprintf(stderr, "%s\n", syntaxError_.c_str());
    status = 1;
    finished_ = true;
    return false;
  }
  // The frame let through by the command itself is already counted. "frames 3" stores 2: its own
  // call passes the first frame, the next two calls pass the others, and the fourth goes on with
  // the script.
  if (framesLeft_ > 0) {
    --framesLeft_;
    return true;
  }
  if (waitUntil_) {
    // Once the goal is reached, the commands that follow run in this same call, before the next
    // frame.
    if (world.time() + kWaitEpsilon < *waitUntil_) return true;
    waitUntil_.reset();
  }
  while (next_ < commands_.size()) {
    // The position moves on before the command runs, so a call after PassFrame starts with the
    // following command and does not repeat this one.
    const Command& c = commands_[next_++];
    currentLine_ = c.line;
    switch (Execute(c, world, platform, lastFrame, status)) {
      case Step::Next: continue;
      case Step::PassFrame: return true;
      case Step::Stop:
        finished_ = true;
        return false;
    }
  }
  // Running out of commands is a success, just like quit.
  status = 0;
  finished_ = true;
  return false;
}

ScriptRunner::Step ScriptRunner::Execute(const Command& c, World& world, Platform& platform,
                                         const DrawList& lastFrame, int& status) {
  static const std::map<std::string, Handler> handlers = {
      {"wait", &ScriptRunner::RunWait},
      {"frames", &ScriptRunner::RunFrames},
      {"click", &ScriptRunner::RunClick},
      {"stick", &ScriptRunner::RunStick},
      {"key", &ScriptRunner::RunKey},
      {"pad", &ScriptRunner::RunPad},
      {"pad-stick", &ScriptRunner::RunPadStick},
      {"expect-focus", &ScriptRunner::RunExpectFocus},
      {"autopilot", &ScriptRunner::RunAutopilot},
      {"expect-scene", &ScriptRunner::RunExpectScene},
      {"expect-text", &ScriptRunner::RunExpectText},
      {"expect-active", &ScriptRunner::RunExpectActive},
      {"dump", &ScriptRunner::RunDump},
      {"screenshot", &ScriptRunner::RunScreenshot},
      {"quit", &ScriptRunner::RunQuit},
  };
  // Bundles references to the caller's arguments, so it must not outlive this call. Handlers set
  // the exit status through it.
  Run run{c, world, platform, lastFrame, status};
  auto it = handlers.find(c.name);
  return (this->*(it != handlers.end() ? it->second : &ScriptRunner::RunQuit))(run);
}

GameObject* ScriptRunner::Run::Target(bool includeInactive) const {
  return FindTarget(world, c.args[0], includeInactive);
}

// The goal counts from the engine time at this command. Any positive wait passes at least one
// frame, however short it is; "wait 0" passes none.
ScriptRunner::Step ScriptRunner::RunWait(Run& r) {
  double seconds = 0;
  ParseDouble(r.c.args[0], seconds);
  if (seconds <= 0) return Step::Next;
  waitUntil_ = r.world.time() + seconds;
  return Step::PassFrame;
}

ScriptRunner::Step ScriptRunner::RunFrames(Run& r) {
  long long n = 0;
  ParseCount(r.c.args[0], n);
  if (n == 0) return Step::Next;
  // Clamped before the cast, since the count is read as a long long and kept as an int.
  framesLeft_ = static_cast<int>(std::min<long long>(n - 1, INT32_MAX));
  return Step::PassFrame;
}

// Clicks a point and not the object itself: press and release are both queued at its centre, ahead
// of the same frame, and take the ordinary way through the input.
ScriptRunner::Step ScriptRunner::RunClick(Run& r) {
  GameObject* o = r.Target();
  if (!o) return Fail(r.c, "target not found: " + r.c.args[0], r.status);
  float x = 0, y = 0;
  if (!CanvasCentre(r.world, *o, x, y))
    return Fail(r.c, r.c.args[0] + " is a world object and no camera shows it", r.status);
  r.world.input().PushPointer({PointerEvent::Type::Down, {x, y}});
  r.world.input().PushPointer({PointerEvent::Type::Up, {x, y}});
  return Step::PassFrame;
}

// Passes no frame, so a script can set the stick and press a key before the same frame.
ScriptRunner::Step ScriptRunner::RunStick(Run& r) {
  double h = 0, v = 0;
  ParseDouble(r.c.args[0], h);
  ParseDouble(r.c.args[1], v);
  r.world.input().SetAxis(AxisSource::Script, {static_cast<float>(h), static_cast<float>(v)});
  return Step::Next;
}

// Press and release are queued together and the one frame that follows gets both.
ScriptRunner::Step ScriptRunner::RunKey(Run& r) {
  r.world.input().PushKey({r.c.args[0], true});
  r.world.input().PushKey({r.c.args[0], false});
  return Step::PassFrame;
}

// Goes through the platform and not straight into the input queue, so it can fail where key
// cannot.
ScriptRunner::Step ScriptRunner::RunPad(Run& r) {
  if (!r.platform.PressPad(r.world, r.c.args[0])) return Fail(r.c, "the gamepad cannot press " + r.c.args[0], r.status);
  // A synthetic pad's press reaches the game a frame or two later, through
  // the window's own events: enough frames pass for it to be handled.
  framesLeft_ = kPadFrames - 1;
  return Step::PassFrame;
}

ScriptRunner::Step ScriptRunner::RunPadStick(Run& r) {
  double h = 0, v = 0;
  ParseDouble(r.c.args[0], h);
  ParseDouble(r.c.args[1], v);
  if (!r.platform.HoldPadStick(r.world, static_cast<float>(h), static_cast<float>(v)))
    return Fail(r.c, "the gamepad's stick cannot move", r.status);
  // As for pad, this call passes the first of the frames and the stored count the remaining three.
  framesLeft_ = kPadFrames - 1;
  return Step::PassFrame;
}

ScriptRunner::Step ScriptRunner::RunExpectFocus(Run& r) {
  GameObject* o = r.Target();
  if (!o) return Fail(r.c, "target not found: " + r.c.args[0], r.status);
  GameObject* f = r.world.ui().focused();
  // Compares the objects themselves: focus on a child of the target, or on another object of the
  // same name, is a mismatch.
  if (f != o)
    return Fail(r.c, "expected the focus on " + r.c.args[0] + ", it is on " + (f ? f->path() : "nothing"), r.status);
  return Step::Next;
}

// Works through the world's one beforeFrame hook: "on" replaces whatever is set there and "off"
// clears it. Only "on" needs the game to have supplied an autopilot.
ScriptRunner::Step ScriptRunner::RunAutopilot(Run& r) {
  if (r.c.args[0] == "off") {
    r.world.beforeFrame = nullptr;
    return Step::Next;
  }
  if (!autopilot) return Fail(r.c, "this game has no autopilot", r.status);
  r.world.beforeFrame = autopilot;
  return Step::Next;
}

ScriptRunner::Step ScriptRunner::RunExpectScene(Run& r) {
  if (r.world.sceneName() != r.c.args[0])
    return Fail(r.c, "expected scene " + Quote(r.c.args[0]) + ", the scene is " + Quote(r.world.sceneName()), r.status);
  return Step::Next;
}

ScriptRunner::Step ScriptRunner::RunExpectText(Run& r) {
  GameObject* o = r.Target();
  if (!o) return Fail(r.c, "target not found: " + r.c.args[0], r.status);
  Text* t = LabelOf(*o);
  if (!t) return Fail(r.c, r.c.args[0] + " has no text label", r.status);
  // The match is exact and uses the stored string, so a "<br>" has to be written in the script as
  // it stands in the label.
  if (t->text != r.c.args[1])
    return Fail(r.c, "expected " + r.c.args[0] + " to read " + Quote(r.c.args[1]) + ", it reads " + Quote(t->text),
                r.status);
  return Step::Next;
}

// Looks twice to tell inactive from absent: first among active objects, then among all. An active
// object below an inactive parent counts as inactive. A target that does not exist fails for "no"
// as well as for "yes".
ScriptRunner::Step ScriptRunner::RunExpectActive(Run& r) {
  bool want = r.c.args[1] == "yes";
  bool active = r.Target() != nullptr;
  if (!active && !r.Target(true)) return Fail(r.c, "target not found: " + r.c.args[0], r.status);
  if (active != want)
    return Fail(r.c, "expected " + r.c.args[0] + " to be " + (want ? "active" : "inactive") + ", it is " +
                         (active ? "active" : "inactive"), r.status);
  return Step::Next;
}

ScriptRunner::Step ScriptRunner::RunDump(Run& r) {
  std::ofstream out(r.c.args[0], std::ios::binary | std::ios::trunc);
  // The false keeps non-ASCII characters as UTF-8, and WithEscapes depends on that: escaped by the
  // writer, the marker would no longer be found. The replace handler writes U+FFFD for invalid
  // bytes where the default would throw.
  out << WithEscapes(DumpScene(r.world).dump(2, ' ', false, Json::error_handler_t::replace)) << '\n';
  // Closing flushes the buffer, so a write that fails only at that point, such as on a full disk,
  // is still caught by the test below.
  out.close();
  if (!out) return Fail(r.c, "cannot write the dump to " + r.c.args[0], r.status);
  return Step::Next;
}

ScriptRunner::Step ScriptRunner::RunScreenshot(Run& r) {
  struct stat st {};
  // Refuses a folder or device before the platform writes to it. A path that does not exist yet
  // makes stat fail and is let through.
  if (::stat(r.c.args[0].c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return Fail(r.c, "screenshot failed: " + r.c.args[0] + " is not a regular file", r.status);
  // The picture comes from the draw list handed to BeforeFrame, so it does not show input queued
  // by commands since then. The platform's own success is not enough; the file is looked at as
  // well.
  if (!r.platform.Screenshot(r.lastFrame, r.c.args[0]) || !IsWrittenFile(r.c.args[0]))
    return Fail(r.c, "screenshot failed: " + r.c.args[0], r.status);
  return Step::Next;
}

// Ends the script with success at once; commands after it are checked for syntax but do not run.
ScriptRunner::Step ScriptRunner::RunQuit(Run& r) {
  r.status = 0;
  return Step::Stop;
}

}  // namespace engine
