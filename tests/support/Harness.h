#pragma once
// A headless game for one test, driven the way a player drives it: a fresh
// data folder, a world (set as current) with every scene and template
// registered and the build's assets, the headless platform's recording audio
// attached. Controls are found by the automation's TARGET rules ("BtnStart",
// "NewPanelPanel/item#2"), and clicks go through the same input path as the
// mouse.
//
//   Harness h;
//   h.Load("MenuScene");
//   h.Click("BtnStart");
//   EXPECT_EQ(h.Text("textLiCheng"), "0");
#include <string>

#include "engine/DrawList.h"
#include "engine/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/TempDataDir.h"

namespace engine {
class GameObject;
}

namespace test_support {

class Harness {
 public:
  // fps: the fixed frame time is 1 / fps seconds, as with --fps.
  explicit Harness(int fps = 60);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  engine::World& world() { return world_; }
  const TempDataDir& data() const { return data_; }
  // What each audio source was told to play, by engine::AudioSource::id().
  platform_headless::RecordingAudio& audio() { return platform_.recorder(); }
  // The recorded state of the first AudioSource on that target; nullptr when
  // the target or its source is missing or has never played.
  const platform_headless::SourceState* AudioOf(const std::string& target);
  // The frame drawn last (after Load or the last frame).
  const engine::DrawList& drawn() const { return drawn_; }

  // Loads a scene now, as at start-up; a failed test when the scene is unknown.
  void Load(const std::string& scene);
  // Lets n frames pass (input, physics, hooks, drawing).
  void Frames(int n);
  // Lets `seconds` of game time pass: at least one frame, as the script's wait.
  void Wait(float seconds);
  // Presses and releases the pointer at the centre of the target and lets the
  // frame that handles it pass. False (and a failed test) when not found.
  bool Click(const std::string& target);
  // Presses and releases a key ("Escape") and lets that frame pass.
  void Key(const std::string& name);
  // Holds the scripted joystick axis; Stick(0, 0) releases it.
  void Stick(float h, float v);

  // The first active match of the target, or nullptr.
  engine::GameObject* Find(const std::string& target) const;
  // The target's label as set (with any "<br>"); "" and a failed test when
  // the target or its label is missing.
  std::string Text(const std::string& target) const;
  // Whether an active object matches the target (false when absent or hidden).
  bool Active(const std::string& target) const;

 private:
  void OneFrame();

  TempDataDir data_;  // first made, last removed: the world's hooks may still save
  platform_headless::HeadlessPlatform platform_;
  engine::World world_;
  engine::DrawList drawn_;
};

}  // namespace test_support
