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
#include "game/Scene/MainGame/RunRandom.h"

namespace game {

class GameSceneManager : public engine::Component {
  ENGINE_COMPONENT(GameSceneManager)
 public:
  // The registered run controller of the current game scene, or nullptr.
  static GameSceneManager* instance();

  RunRandom random;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::AudioSource> pensheSoundPlay;  // scene data: the turning loop's source

  bool isPause = false;
  bool isEnd = false;
  bool isHasChangJing = false;
  bool isEatShanDian = false;
  float addxiushijishi = 0;
  float planespeed = 0;
  int planelicheng = 0;
  float planenenghao = 0;
  float planenenghaoguaiwai = 0;
  float planeguaiwaispeed = 0;
  float planemaxnengliang = 0;
  float planecurrentnengliang = 0;
  int starcount = 0;
  float gamejishi = 0;
  float youhaojishi = 0;
  float xingxingjishi = 0;
  float diji1jishi = 0;
  float xingxingsuijijishi = 0;
  float dijicd = 8;

  // The run's display (scene data).
  engine::ObjectRef iconShanDian;
  engine::Ref<engine::Text> textLiCheng;
  engine::Ref<engine::Text> textDongNeng;
  engine::Ref<engine::Slider> sliderDongNeng;
  engine::Ref<engine::Text> textStarCount;
  engine::Ref<engine::Slider> sliderLiCheng;

  std::vector<ChangJingModel> changjinglist;
  int changjingid = 1;
  int nextChangJingiCheng = 0;

  // Crosswind panel (scene data) and state.
  engine::ObjectRef hengfengPanel;
  engine::Ref<engine::Text> textHengFeng;
  engine::Ref<engine::Slider> sliderHengFeng;
  float hengfengjishi = 0;
  float hengfengcd = 20;
  int hengfengfengxiang = 0;
  float hengfengfengli = 0;
  float hengfengchixu = 0;
  bool ishengfengzhong = false;

  engine::ObjectRef SelfFeiJi;  // the player's plane, created at start

  void Awake() override;  // registration
  void Start() override;  // start sequence
  void Update(float dt) override;  // frame loop
  void OnDestroy() override;

  void InitView();
  void GengXinLiCheng();
  void GengXinGuaiWanNengHao();
  void CheckIsEnd();
  void YanShiEnd();
  void BtnPause();
  void PlayPenSheMuisc();
  void StopPenSheMuisc();

  // Spawners and crosswind (GameSceneSpawners.cpp).
  void AddChuShiXiuShi();
  void AddXiuShi();
  void AddStar();
  void AddShanDian();
  void AddRandomShanDian();
  void AddDiJi();
  void AddLianPaiFeiJi(engine::Vec2 fristV, int leixing, float speed);
  void AddHengFeng();
  void HengFengZhong();
  void UpdataHengFeng();

  // Flying icons toward the counters; worldV is the pickup's position.
  void GetStar(engine::Vec2 worldV);
  void GetShanDian(engine::Vec2 worldV);

  // The frame time of the frame being run (the spawners and GengXinLiCheng read it).
  float frameTime() const { return frameTime_; }

  // Single precision to double, rounded to 2 places with ties to even, back to single.
  static float RoundToHundredths(float v);

 private:
  static engine::InstanceSlot<GameSceneManager> slot_;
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
