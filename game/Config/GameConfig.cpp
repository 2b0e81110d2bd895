/*
 * Defines the game's fixed tables and turns them into records for callers. Colour names and tints
 * are separate constants, paired once in GetDeafultColorList and again in GetColorByString, so a
 * new paint has to be entered in both. GetChangJingList numbers the route table, and
 * GetDeafultPlaneList builds its planes through MakeModel.
 */
#include "game/Config/GameConfig.h"

#include "engine/Translate.h"

namespace game {

// Static initialisers in other source files must not rely on these strings and colours, since they
// may run before the values here are constructed.
const std::string GameConfig::white = "White";
const std::string GameConfig::green = "Green";
const std::string GameConfig::gold = "Gold";
const std::string GameConfig::blue = "Blue";
const std::string GameConfig::yellow = "Yellow";
const std::string GameConfig::fen = "Fen";
const std::string GameConfig::mi = "Mi";

const engine::Color GameConfig::Czhuti = engine::Color::Bytes(77, 120, 156, 255);
const engine::Color GameConfig::Cwhite = engine::Color::Bytes(255, 255, 255, 255);
const engine::Color GameConfig::Cgreen = engine::Color::Bytes(125, 183, 56, 255);
const engine::Color GameConfig::Cgold = engine::Color::Bytes(150, 115, 55, 255);
const engine::Color GameConfig::Cblue = engine::Color::Bytes(62, 153, 229, 255);
const engine::Color GameConfig::Cyellow = engine::Color::Bytes(219, 203, 63, 255);
const engine::Color GameConfig::Cfen = engine::Color::Bytes(255, 175, 175, 255);
const engine::Color GameConfig::Cmise = engine::Color::Bytes(211, 176, 142, 255);
// The same red, green and blue as Czhuti and CBlueBlackFull, with alpha 200/255, about 0.78. A
// change of the theme colour has to be made in all three.
const engine::Color GameConfig::CBlueBlackTran = engine::Color::Bytes(77, 120, 156, 200);
const engine::Color GameConfig::CBlueBlackFull = engine::Color::Bytes(77, 120, 156, 255);

const std::array<std::string, 5> GameConfig::XiuShiName = {"shu2", "shu3", "cao1", "cao2", "cao3"};

namespace {

struct RouteEntry {
  const char* name;
  const char* url;
  // The rows of kRoute rise in this value, from 20 to 9900. Nothing here sorts them, so a new row
  // has to be put in its place by hand.
  int chuxianjuli;
  float xiaoshijuli;
};

// The route: a river between every life stage, the cemetery last, shortly
// before the winning distance of 10000.
constexpr RouteEntry kRoute[] = {
    {"小河", "XiaoHe", 20, 3},          {"医院", "YiYuan", 200, 5},
    {"小河", "XiaoHe", 900, 3},         {"农村", "NongCun", 1000, 20},
    {"小河", "XiaoHe", 1300, 3},        {"幼儿园", "YouErYuan", 1400, 9},
    {"小河", "XiaoHe", 1900, 3},        {"游乐场", "YouLeChang", 2000, 7},
    {"小河", "XiaoHe", 2300, 3},        {"小学", "XiaoXue", 2400, 13},
    {"小河", "XiaoHe", 2900, 3},        {"自行车", "ZiXingChe", 3000, 5},
    {"中学", "ZhongXue", 3050, 18},     {"小河", "XiaoHe", 3400, 3},
    {"火车站", "HuoCheZhan", 3500, 6},  {"小河", "XiaoHe", 3900, 3},
    {"大学", "DaXue", 4000, 32},        {"小河", "XiaoHe", 4400, 3},
    {"结婚", "HunLi", 4500, 9},         {"小河", "XiaoHe", 4900, 3},
    {"上班1", "ShangBan1", 5000, 15},   {"小河", "XiaoHe", 5400, 3},
    {"小区", "XiaoQu", 5500, 10},       {"小河", "XiaoHe", 5900, 3},
    {"上班2", "ShangBan2", 6000, 15},   {"小河", "XiaoHe", 6300, 3},
    {"游乐场2", "YouLeChang2", 6400, 7}, {"小河", "XiaoHe", 6900, 3},
    {"上班3", "ShangBan3", 7000, 15},   {"小河", "XiaoHe", 7300, 3},
    {"上班1", "ShangBan1", 7400, 15},   {"小河", "XiaoHe", 7900, 3},
    {"上班2", "ShangBan2", 8000, 15},   {"小河", "XiaoHe", 8300, 3},
    {"上班3", "ShangBan3", 8400, 15},   {"小河", "XiaoHe", 8800, 3},
    {"公园", "GongYuan", 8900, 8},      {"小河", "XiaoHe", 9300, 3},
    {"墓地", "MuDi", 9900, 10},
};

// Five floats follow one another, so two swapped arguments would still compile. For FeiJi1 they
// read speed 1.2, nenghao 1.3, nenghaoguaiwai 0.8, guaiwaispeed 1.3 and maxnengliang 110. Fields
// not set here, such as maxlicheng, keep the defaults of Plane.
PlanePtr MakeModel(int id, const char* name, const char* pname, const char* url, float speed,
                   float nenghao, float nenghaoguaiwai, float guaiwaispeed, float maxnengliang) {
  auto p = std::make_shared<Plane>();
  p->id = id;
  p->leixing = id;
  p->name = name;
  p->pname = pname;
  p->url = url;
  p->speed = speed;
  p->nenghao = nenghao;
  p->nenghaoguaiwai = nenghaoguaiwai;
  p->guaiwaispeed = guaiwaispeed;
  p->maxnengliang = maxnengliang;
  return p;
}

}  // namespace

std::vector<ChangJingModel> GameConfig::GetChangJingList() {
  std::vector<ChangJingModel> list;
  list.reserve(std::size(kRoute));
  // Ids come from the position in the table: the first river is 1 and MuDi is 39. A row inserted
  // in the middle raises the id of every later landmark by one.
  int id = 1;
  for (const RouteEntry& e : kRoute) {
    list.push_back(ChangJingModel{id++, e.name, e.url, e.chuxianjuli, e.xiaoshijuli});
  }
  return list;
}

std::vector<PlanePtr> GameConfig::GetDeafultPlaneList() {
  // The list holds pointers, so copying it shares the planes; a separate set needs another call.
  return {
      MakeModel(1, engine::TrNoop("尖头飞机"), "FeiJi1", "FeiJi1/feiji1", 1.2f, 1.3f, 0.8f, 1.3f, 110),
      MakeModel(2, engine::TrNoop("平头飞机"), "FeiJi2", "FeiJi2/feiji2", 0.8f, 1.5f, 0.9f, 1.1f, 200),
      MakeModel(3, engine::TrNoop("燕式飞机"), "FeiJi3", "FeiJi3/feiji3", 0.9f, 1.0f, 0.4f, 2.2f, 100),
      MakeModel(4, engine::TrNoop("翼式飞机"), "FeiJi4", "FeiJi4/feiji4", 1.0f, 1.3f, 0.7f, 1.7f, 120),
  };
}

// The first entry joins the name white to the Czhuti colour, whereas GetColorByString turns that
// name into Cwhite. Gold has a name and a tint but no entry here.
std::vector<ColorModel> GameConfig::GetDeafultColorList() {
  return {
      {engine::TrNoop("经典原色"), white, Czhuti}, {engine::TrNoop("翡翠之绿"), green, Cgreen}, {engine::TrNoop("天空之蓝"), blue, Cblue},
      {engine::TrNoop("暖阳之黄"), yellow, Cyellow}, {engine::TrNoop("樱花之粉"), fen, Cfen},     {engine::TrNoop("沙滩之米"), mi, Cmise},
  };
}

engine::Color GameConfig::GetColorByString(const std::optional<std::string>& strcolor) {
  // A missing name and the name "White" give the same tint, so the result does not tell them
  // apart.
  if (!strcolor) return Cwhite;
  const std::string& s = *strcolor;
  if (s == white) return Cwhite;
  if (s == green) return Cgreen;
  if (s == blue) return Cblue;
  if (s == yellow) return Cyellow;
  if (s == fen) return Cfen;
  if (s == mi) return Cmise;
  if (s == gold) return Cgold;
  return Cwhite;
}

}  // namespace game
