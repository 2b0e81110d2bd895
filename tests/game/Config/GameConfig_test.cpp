/*
 * Pins the game's fixed tables: the named colours, the paint list, the four default planes and the
 * 39 route entries, together with the lookup of a colour by its string. The expected values are
 * written out again here, so a deliberate change to a table needs the matching change in this
 * test. The lists come from functions, and one test makes sure that a caller who edits a returned
 * list does not affect later callers.
 */
#include "game/Config/GameConfig.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

using engine::Color;

// The comparison is exact, so each constant has to equal the byte divided by 255.0f. Byte 77 gives
// about 0.30196, and a rounded 0.302f would fail.
TEST(GameConfigTest, ColoursAreByteChannelsOver255) {
  struct Case {
    const Color& c;
    int r, g, b, a;
  };
  const Case cases[] = {
      {GameConfig::Czhuti, 77, 120, 156, 255},      {GameConfig::Cwhite, 255, 255, 255, 255},
      {GameConfig::Cgreen, 125, 183, 56, 255},      {GameConfig::Cgold, 150, 115, 55, 255},
      {GameConfig::Cblue, 62, 153, 229, 255},       {GameConfig::Cyellow, 219, 203, 63, 255},
      {GameConfig::Cfen, 255, 175, 175, 255},       {GameConfig::Cmise, 211, 176, 142, 255},
      {GameConfig::CBlueBlackTran, 77, 120, 156, 200}, {GameConfig::CBlueBlackFull, 77, 120, 156, 255},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.c.r, k.r / 255.0f);
    EXPECT_EQ(k.c.g, k.g / 255.0f);
    EXPECT_EQ(k.c.b, k.b / 255.0f);
    EXPECT_EQ(k.c.a, k.a / 255.0f);
  }
}

TEST(GameConfigTest, ColourNamesAndDecorations) {
  EXPECT_EQ(GameConfig::white, "White");
  EXPECT_EQ(GameConfig::green, "Green");
  EXPECT_EQ(GameConfig::gold, "Gold");
  EXPECT_EQ(GameConfig::blue, "Blue");
  EXPECT_EQ(GameConfig::yellow, "Yellow");
  EXPECT_EQ(GameConfig::fen, "Fen");
  EXPECT_EQ(GameConfig::mi, "Mi");
  EXPECT_EQ(GameConfig::XiuShiName, (std::array<std::string, 5>{"shu2", "shu3", "cao1", "cao2", "cao3"}));
}

// The lookup neither trims nor ignores case: "Green" gives Cgreen, while "GREEN" and "Green " with
// a trailing space fall back to Cwhite, just like an absent or empty name.
TEST(GameConfigTest, GetColorByStringMatchesExactlyAndFallsBackToWhite) {
  struct Case {
    std::optional<std::string> name;
    Color expected;
  };
  const Case cases[] = {
      {std::nullopt, GameConfig::Cwhite},  {"", GameConfig::Cwhite},
      {"White", GameConfig::Cwhite},       {"Green", GameConfig::Cgreen},
      {"Blue", GameConfig::Cblue},         {"Yellow", GameConfig::Cyellow},
      {"Fen", GameConfig::Cfen},           {"Mi", GameConfig::Cmise},
      {"Gold", GameConfig::Cgold},  // no paint entry offers it, but it tints
      {"gold", GameConfig::Cwhite},        {"GREEN", GameConfig::Cwhite},
      {"Green ", GameConfig::Cwhite},      {"Purple", GameConfig::Cwhite},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(GameConfig::GetColorByString(k.name), k.expected) << k.name.value_or("<absent>");
  }
}

TEST(GameConfigTest, DefaultModels) {
  auto planes = GameConfig::GetDeafultPlaneList();
  ASSERT_EQ(planes.size(), 4u);
  struct Row {
    const char *name, *pname, *url;
    float speed, nenghao, nenghaoguaiwai, guaiwaispeed, maxnengliang;
  };
  const Row rows[] = {
      {"尖头飞机", "FeiJi1", "FeiJi1/feiji1", 1.2f, 1.3f, 0.8f, 1.3f, 110},
      {"平头飞机", "FeiJi2", "FeiJi2/feiji2", 0.8f, 1.5f, 0.9f, 1.1f, 200},
      {"燕式飞机", "FeiJi3", "FeiJi3/feiji3", 0.9f, 1.0f, 0.4f, 2.2f, 100},
      {"翼式飞机", "FeiJi4", "FeiJi4/feiji4", 1.0f, 1.3f, 0.7f, 1.7f, 120},
  };
  for (int i = 0; i < 4; ++i) {
    const Plane& p = *planes[i];
    const Row& r = rows[i];
    // Ids start at 1 while the list index starts at 0, so planes[0] has id 1. The type number
    // leixing runs in step with the id.
    EXPECT_EQ(p.id, i + 1);
    EXPECT_EQ(p.leixing, i + 1);
    EXPECT_EQ(p.name, r.name);
    EXPECT_EQ(p.pname, r.pname);
    EXPECT_EQ(p.url, r.url);
    // A new plane has no paint at all, which is different from an empty string. GetColorByString
    // turns the absent value into Cwhite.
    EXPECT_FALSE(p.colorstring.has_value());
    EXPECT_EQ(p.speed, r.speed);
    EXPECT_EQ(p.nenghao, r.nenghao);
    EXPECT_EQ(p.nenghaoguaiwai, r.nenghaoguaiwai);
    EXPECT_EQ(p.guaiwaispeed, r.guaiwaispeed);
    EXPECT_EQ(p.maxnengliang, r.maxnengliang);
    // The charge and the running totals start at zero; only the model's fixed figures differ from
    // row to row.
    EXPECT_EQ(p.currentnengliang, 0);
    EXPECT_EQ(p.leijilicheng, 0);
    EXPECT_EQ(p.maxlicheng, 0);
    EXPECT_EQ(p.levelcount, 0);
  }
}

// The plane list holds pointers, so returning a new vector would not be enough: with shared
// records, the id 99 written here would show up in the second list. The route entries are held by
// value and are checked separately below.
TEST(GameConfigTest, EveryCallBuildsFreshRecords) {
  auto first = GameConfig::GetDeafultPlaneList();
  first[0]->id = 99;
  first[0]->colorstring = "Mi";
  first[0]->maxnengliang = 1;
  auto second = GameConfig::GetDeafultPlaneList();
  EXPECT_NE(first[0].get(), second[0].get());
  EXPECT_EQ(second[0]->id, 1);
  EXPECT_FALSE(second[0]->colorstring.has_value());
  EXPECT_EQ(second[0]->maxnengliang, 110);

  auto route = GameConfig::GetChangJingList();
  route[0].chuxianjuli = 5000;
  EXPECT_EQ(GameConfig::GetChangJingList()[0].chuxianjuli, 20);
}

TEST(GameConfigTest, RouteTable) {
  auto route = GameConfig::GetChangJingList();
  ASSERT_EQ(route.size(), 39u);
  // Starts below zero so that the first entry passes whatever non-negative distance it has. After
  // that each chuxianjuli must be strictly greater than the one before, and two entries at the
  // same distance would fail.
  int last = -1;
  for (size_t i = 0; i < route.size(); ++i) {
    EXPECT_EQ(route[i].id, static_cast<int>(i) + 1);
    EXPECT_GT(route[i].chuxianjuli, last) << "entry " << route[i].id;
    last = route[i].chuxianjuli;
    // Requires a whole number: 3 equals its truncated value, whereas 3.5 would be cut to 3 and
    // fail.
    EXPECT_EQ(route[i].xiaoshijuli, std::trunc(route[i].xiaoshijuli));
  }
  // Spot checks across the table, including both ends and the repeated work entries.
  EXPECT_EQ(route[0], (ChangJingModel{1, "小河", "XiaoHe", 20, 3}));
  EXPECT_EQ(route[3], (ChangJingModel{4, "农村", "NongCun", 1000, 20}));
  EXPECT_EQ(route[12], (ChangJingModel{13, "中学", "ZhongXue", 3050, 18}));
  EXPECT_EQ(route[16], (ChangJingModel{17, "大学", "DaXue", 4000, 32}));
  EXPECT_EQ(route[26], (ChangJingModel{27, "游乐场2", "YouLeChang2", 6400, 7}));
  EXPECT_EQ(route[30], (ChangJingModel{31, "上班1", "ShangBan1", 7400, 15}));
  EXPECT_EQ(route[35], (ChangJingModel{36, "小河", "XiaoHe", 8800, 3}));
  EXPECT_EQ(route[38], (ChangJingModel{39, "墓地", "MuDi", 9900, 10}));
  // The rivers between the stages: 19 of them, always 3 units long.
  int rivers = 0;
  for (const auto& e : route) {
    // Rivers are picked by url, so the name check below can still catch an entry whose name and
    // url disagree.
    if (e.url != "XiaoHe") continue;
    ++rivers;
    EXPECT_EQ(e.name, "小河");
    EXPECT_EQ(e.xiaoshijuli, 3);
  }
  EXPECT_EQ(rivers, 19);
  // The ids end at 39, so a search for 40 has to run off the end of the list.
  auto found = std::find_if(route.begin(), route.end(), [](const auto& e) { return e.id == 40; });
  EXPECT_EQ(found, route.end());
}

TEST(GameConfigTest, PaintList) {
  auto paints = GameConfig::GetDeafultColorList();
  // The order counts as well as the content. The key "White" is paired with Czhuti here, although
  // GetColorByString("White") returns Cwhite, so the two must not be assumed to agree. Gold has no
  // entry.
  const std::vector<ColorModel> expected = {
      {"经典原色", "White", GameConfig::Czhuti}, {"翡翠之绿", "Green", GameConfig::Cgreen},
      {"天空之蓝", "Blue", GameConfig::Cblue},   {"暖阳之黄", "Yellow", GameConfig::Cyellow},
      {"樱花之粉", "Fen", GameConfig::Cfen},     {"沙滩之米", "Mi", GameConfig::Cmise},
  };
  EXPECT_EQ(paints, expected);
}

}  // namespace
}  // namespace game
