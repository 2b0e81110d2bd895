#pragma once
// The run controller of "GameScene": owns one flight. At start it copies the
// chosen plane's figures into the run fields, creates the player's plane,
// loads the route and starts the music; every unpaused frame it runs the
// spawners and the crosswind, the energy drain, the distance and the
// landmarks, refreshes the display and tests for the end of the run.
// Everything else in the scene reaches it through GameSceneManager::instance().
// Sits on a full-canvas UI object: it is the parent of the run's panels and
// flying icons.
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Instance.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/Ui.h"
#include "game/Model/ChangJingModel.h"
#include "game/Model/Plane.h"
#include "game/Scene/MainGame/RunRandom.h"

namespace game {

class GameSceneManager : public engine::Component {
  ENGINE_COMPONENT(GameSceneManager)
 public:
  // The registered run controller of the current game scene, or nullptr.
  static GameSceneManager* instance();

  RunRandom random;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::AudioSource> pensheSoundPlay;  // "jet sound": scene data, the turning loop's source

  bool isPause = false;         // paused: pause panel open, or the run ended
  bool isEnd = false;           // the run has ended (won or lost)
  bool isHasChangJing = false;  // "has landmark": one was just created; decorations wait
  bool isEatShanDian = false;   // "lightning to eat": a low-energy lightning is out and none taken since
  float addxiushijishi = 0;         // "decoration timer": distance at the last decoration
  float planespeed = 0;             // scroll speed, world units per second
  int planelicheng = 0;             // "distance" of this run
  float planenenghao = 0;           // "energy use" per second of flight
  float planenenghaoguaiwai = 0;    // "turning energy use" per second of steering
  float planeguaiwaispeed = 0;      // "turning speed": stick deflection times this is the velocity
  float planemaxnengliang = 0;      // "most energy": the capacity
  float planecurrentnengliang = 0;  // "current energy"; the run is lost when it is not above 0
  int starcount = 0;                // stars collected in this run
  float gamejishi = 0;              // "game timer": seconds of unpaused run time
  float youhaojishi = 0;            // "fuel-use timer": seconds since the last energy drain
  float xingxingjishi = 0;          // "star timer": distance at the last star
  float diji1jishi = 0;             // "enemy timer": distance at the last enemy group
  float xingxingsuijijishi = 0;     // "star random timer": seconds since the last random-lightning draw
  float dijicd = 8;                 // "enemy cooldown": distance between enemy groups

  // The run's display (scene data).
  engine::ObjectRef iconShanDian;            // "lightning" icon: where flying lightning icons go
  engine::Ref<engine::Text> textLiCheng;     // "distance"
  engine::Ref<engine::Text> textDongNeng;    // "kinetic energy": energy as current / capacity
  engine::Ref<engine::Slider> sliderDongNeng;  // energy bar
  engine::Ref<engine::Text> textStarCount;   // stars; where flying star icons go
  engine::Ref<engine::Slider> sliderLiCheng;  // distance bar

  std::vector<ChangJingModel> changjinglist;  // "landmark list": the route
  int changjingid = 1;                        // id of the next landmark to create
  int nextChangJingiCheng = 0;                // "next landmark distance" (99999999 after the last)

  // Crosswind panel (scene data) and state.
  engine::ObjectRef hengfengPanel;             // "crosswind" panel
  engine::Ref<engine::Text> textHengFeng;      // the crosswind announcement
  engine::Ref<engine::Slider> sliderHengFeng;  // the crosswind's time left
  float hengfengjishi = 0;       // "crosswind timer": seconds since the last announcement
  float hengfengcd = 20;         // "crosswind cooldown": seconds from one announcement to the next
  int hengfengfengxiang = 0;     // "wind direction": -1 left, +1 right
  float hengfengfengli = 0;      // "wind force", added to the plane's horizontal velocity
  float hengfengchixu = 0;       // "duration" of the wind, seconds
  bool ishengfengzhong = false;  // "in crosswind": the wind is blowing

  engine::ObjectRef SelfFeiJi;  // "own plane": the player's plane, created at start

  void Awake() override;  // registration
  void Start() override;  // start sequence
  void Update(float dt) override;  // frame loop
  void OnDestroy() override;

  void InitView();               // refreshes the run's display
  void GengXinLiCheng();         // "update distance": the distance and its bar
  void GengXinGuaiWanNengHao();  // "update turning energy use": one steering charge
  void CheckIsEnd();             // the end test
  void YanShiEnd();              // "delayed end": the won run's end panel, 2 s after the win
  void BtnPause();
  void PlayPenSheMuisc();        // "play jet music": the turning loop (bound to no control)
  void StopPenSheMuisc();

  // Spawners and crosswind (GameSceneSpawners.cpp).
  void AddChuShiXiuShi();    // "add initial decorations": eleven at the start
  void AddXiuShi();          // "add decoration": a tree or grass every 15 distance
  void AddStar();            // a star every 20 distance
  void AddShanDian();        // "add lightning": one when energy runs low
  void AddRandomShanDian();  // a lightning by chance every 15 s
  void AddDiJi();            // "add enemy": an enemy group by distance
  // "add planes in a row": an enemy's companions; fristV (first) its spawn point, leixing (type) its kind 1..3
  void AddLianPaiFeiJi(engine::Vec2 fristV, int leixing, float speed);
  void AddHengFeng();        // "add crosswind": scheduler and announcement
  void HengFengZhong();      // "in crosswind": the wind starts blowing, 2 s after its announcement
  void UpdataHengFeng();     // "update crosswind": countdown and end

  // Flying icons toward the counters; worldV is the pickup's position.
  void GetStar(engine::Vec2 worldV);
  void GetShanDian(engine::Vec2 worldV);  // "got lightning"

  // The frame time of the frame being run (the spawners and GengXinLiCheng read it).
  float frameTime() const { return frameTime_; }

  // Single precision to double, rounded to 2 places with ties to even, back to single.
  static float RoundToHundredths(float v);

 private:
  // Makes the end panel at the start, hidden (see ReadyAhead), so that the
  // frame it opens in makes none of its pictures and labels; OpenEndPanel
  // shows it over the run (it books the run as it first shows).
  void MakeEndPanel(const Plane& plane);
  void OpenEndPanel();

  static engine::InstanceSlot<GameSceneManager> slot_;
  engine::ObjectRef endPanel_;
  float frameTime_ = 0;
  float windLeft_ = 0;  // the wind's time left when the scene has no crosswind slider
  bool registered_ = false;
  // The energy label's last text and the values it was made from: the label
  // is formatted again only when those change (or its text was changed).
  struct ShownEnergy {
    bool valid = false;
    float energy = 0, cap = 0;
    std::string text;
  } shownEnergy_;
};

}  // namespace game
