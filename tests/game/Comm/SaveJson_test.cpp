#include "game/Comm/SaveJson.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "game/Config/GameConfig.h"

namespace game {
namespace {

using namespace savejson;

TEST(SaveJsonTest, FloatTexts) {
  struct Case {
    float v;
    const char* text;
  };
  const Case cases[] = {
      {110, "110.0"},
      {1.2f, "1.2"},
      {0.1f, "0.1"},
      {200 * 0.6f, "120.00001"},
      {16777216, "16777216.0"},
      {1e7f, "1e+07"},  // has an exponent, so no ".0"
      {1e-45f, "1e-45"},
      {FLT_MAX, "3.4028235e+38"},
      {-0.0f, "-0.0"},
      {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""},
      {std::numeric_limits<float>::infinity(), "\"Infinity\""},
      {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatText(c.v), c.text);
}

TEST(SaveJsonTest, PlaneIsCompactWithKeysInDeclarationOrder) {
  auto p = GameConfig::GetDeafultPlaneList()[1];
  p->colorstring = "White";
  p->leijilicheng = 1234.5f;
  EXPECT_EQ(WritePlanes({p}),
            R"([{"id":2,"leixing":2,"name":"平头飞机","pname":"FeiJi2","colorstring":"White",)"
            R"("url":"FeiJi2/feiji2","speed":0.8,"nenghao":1.5,"nenghaoguaiwai":0.9,)"
            R"("guaiwaispeed":1.1,"maxnengliang":200.0,"currentnengliang":0.0,)"
            R"("leijilicheng":1234.5,"maxlicheng":0.0,"levelcount":0}])");
  auto model = GameConfig::GetDeafultPlaneList()[0];  // absent colour name is null
  EXPECT_NE(WritePlanes({model}).find(R"("colorstring":null)"), std::string::npos);
  EXPECT_EQ(WritePlanes({}), "[]");
  EXPECT_EQ(WriteSetting({}), R"({"yinxiao":1,"bgm":1})");
  EXPECT_EQ(WriteWallet({}), R"({"adtime":"","adcount":0,"starcount":0})");
  EXPECT_EQ(WriteWallet({}).size(), 39u);
  TAdLiBaoSetting e;
  e.key = "k";
  e.usedkey = {"a", std::nullopt};
  EXPECT_EQ(WriteEnvelope(e),
            R"({"key":"k","usedkey":["a",null],"adlibao":null,)"
            R"("adlibaomodel":{"adtime":"","adcount":0,"starcount":0}})");
}

TEST(SaveJsonTest, TextEscapes) {
  struct Case {
    std::string in, json;
  };
  const Case cases[] = {
      {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\""},
      {"尖头飞机 \xF0\x9F\x98\x80", "\"尖头飞机 \xF0\x9F\x98\x80\""},  // non-ASCII as is
      {"/", "\"/\""},
      {"\xED\xA0\x80|\xED\xBF\xBF", R"("\ud800|\udfff")"},  // lone surrogates escaped
      {"a\xFFz", R"("a\ufffdz")"},                             // not UTF-8 at all
  };
  for (const Case& c : cases) {
    TAdLiBao w;
    w.adtime = c.in;
    std::string json = WriteWallet(w);
    EXPECT_EQ(json, R"({"adtime":)" + c.json + R"(,"adcount":0,"starcount":0})");
    auto back = ReadWallet(json);
    ASSERT_TRUE(back) << json;
    const std::string expected = c.in == "a\xFFz" ? "a\xEF\xBF\xBDz" : c.in;  // U+FFFD
    EXPECT_EQ(back->adtime, expected) << json;
  }
}

TEST(SaveJsonTest, TextsSurviveWriteAndReadExactly) {
  // Lone surrogates in every arrangement, the marker character U+10FFFF the
  // reader uses for them, and text that merely looks like an escape.
  const std::string texts[] = {
      "\xED\xA0\x80",                      // lone high
      "\xED\xB0\x80" "x",                  // lone low
      "\xED\xA0\x80\xED\xA0\x81",          // two highs
      "\xED\xBF\xBF\xF0\x9F\x98\x80",      // low then a real pair
      "\xF4\x8F\xBF\xBF",                  // U+10FFFF itself
      "\xF4\x8F\xBF\xBF\xEE\x80\x80",      // U+10FFFF then U+E000
      "\xF4\x8F\xBF\xBF\xED\xA0\x80",      // U+10FFFF then a lone high
      "\\ud800 is text",                   // a backslash, not an escape
      "\xEE\x80\x80 private use",
  };
  for (const std::string& t : texts) {
    TAdLiBaoSetting e;
    e.adlibao = t;
    e.key = t;
    e.usedkey = {t};
    auto back = ReadEnvelope(WriteEnvelope(e));
    ASSERT_TRUE(back) << WriteEnvelope(e);
    EXPECT_EQ(back->adlibao, t);
    EXPECT_EQ(back->key, t);
    EXPECT_EQ(back->usedkey, e.usedkey);
  }
  // A surrogate pair written as two escapes by another tool reads as one character.
  auto w = ReadWallet(R"({"adtime":"\ud83d\ude00"})");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->adtime, "\xF0\x9F\x98\x80");
}

TEST(SaveJsonTest, EveryFloatRoundTrips) {
  std::mt19937 rng(3);
  // 7.038531e-26 is one of the two floats whose shortest text, read as a
  // double and then narrowed, lands on the wrong float.
  std::vector<float> values = {7.038531e-26f, -7.038531e-26f, 0.0f, -0.0f, FLT_MAX, -FLT_MAX,
                               FLT_MIN, 1e-45f, 0.1f, 1.3f, 66.0f};
  for (int i = 0; i < 5000; ++i) {
    uint32_t bits = rng();
    float f;
    std::memcpy(&f, &bits, 4);
    if (!std::isnan(f)) values.push_back(f);
  }
  for (float f : values) {
    Plane p;
    p.speed = f;
    auto back = ReadPlanes(WritePlanes({std::make_shared<Plane>(p)}));
    ASSERT_TRUE(back && back->size() == 1);
    float g = (*back)[0]->speed;
    ASSERT_EQ(std::memcmp(&f, &g, 4), 0) << FloatText(f);
  }
  Plane p;
  p.speed = std::numeric_limits<float>::quiet_NaN();
  p.nenghao = -std::numeric_limits<float>::infinity();
  auto back = ReadPlanes(WritePlanes({std::make_shared<Plane>(p)}));
  ASSERT_TRUE(back);
  EXPECT_TRUE(std::isnan((*back)[0]->speed));
  EXPECT_EQ((*back)[0]->nenghao, -std::numeric_limits<float>::infinity());
}

TEST(SaveJsonTest, ReadingIsLenientAboutKeys) {
  auto s = ReadSetting(R"({"yinxiao":0})");
  ASSERT_TRUE(s);
  EXPECT_EQ(*s, (SettingData{0, 1}));
  s = ReadSetting(R"({"bgm":2,"volume":7,"extra":{"a":[1]}})");
  ASSERT_TRUE(s);
  EXPECT_EQ(*s, (SettingData{1, 2}));
  s = ReadSetting(" {\n \"yinxiao\" : -5 } ");  // whitespace from a hand edit
  ASSERT_TRUE(s);
  EXPECT_EQ(s->yinxiao, -5);

  auto planes = ReadPlanes(R"([{"id":3,"speed":1e2,"levelcount":4.0,"name":null,"colour":"x"},{}])");
  ASSERT_TRUE(planes);
  ASSERT_EQ(planes->size(), 2u);
  EXPECT_EQ((*planes)[0]->id, 3);
  EXPECT_EQ((*planes)[0]->speed, 100);
  EXPECT_EQ((*planes)[0]->levelcount, 4);
  EXPECT_FALSE((*planes)[0]->name);
  EXPECT_EQ(*(*planes)[1], Plane{});
  // Huge numbers in float fields saturate as the float conversion does.
  // Near the top of the float range each text rounds once, to the nearest float.
  planes = ReadPlanes(
      R"([{"nenghao":-3.4028235e38,"nenghaoguaiwai":3.4028235677973366e38,)"
      R"("guaiwaispeed":3.40282356e38,"maxlicheng":123456789012345678901}])");
  ASSERT_TRUE(planes);
  EXPECT_EQ((*planes)[0]->nenghao, -FLT_MAX);
  EXPECT_EQ((*planes)[0]->nenghaoguaiwai, FLT_MAX);
  EXPECT_EQ((*planes)[0]->guaiwaispeed, FLT_MAX);
  EXPECT_FLOAT_EQ((*planes)[0]->maxlicheng, 1.2345679e20f);
}

TEST(SaveJsonTest, WrongShapesAreUnreadable) {
  const char* rosters[] = {
      "", "garbage", "null", "{}", "[1]", "[null]", R"([{"id":"1"}])", R"([{"id":1.5}])",
      R"([{"id":2147483648}])", R"([{"speed":1e39}])", R"([{"speed":"fast"}])", R"([{"speed":null}])", R"([{"name":5}])",
      R"([{"id":1})", "[]x",
  };
  for (const char* r : rosters) EXPECT_FALSE(ReadPlanes(r)) << r;
  const char* settings[] = {"", "null", "[]", "1", R"({"bgm":true})", R"({"bgm":null})", R"({"bgm":1)"};
  for (const char* s : settings) EXPECT_FALSE(ReadSetting(s)) << s;
  const char* envelopes[] = {"null", "[]", R"({"key":1})", R"({"usedkey":"a"})", R"({"usedkey":[1]})",
                             R"({"adlibao":{}})"};
  for (const char* e : envelopes) EXPECT_FALSE(ReadEnvelope(e)) << e;
  // The stored wallet record in the envelope is ignored whatever it holds.
  auto e = ReadEnvelope(R"({"adlibao":"x","adlibaomodel":"junk","usedkey":null})");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->adlibaomodel, TAdLiBao{});
  EXPECT_TRUE(e->usedkey.empty());
  EXPECT_EQ(ReadPlanes("[]")->size(), 0u);
}

TEST(SaveJsonTest, IntLimits) {
  auto p = ReadPlanes(R"([{"id":-2147483648,"levelcount":2147483647}])");
  ASSERT_TRUE(p);
  EXPECT_EQ((*p)[0]->id, std::numeric_limits<int>::min());
  EXPECT_EQ((*p)[0]->levelcount, std::numeric_limits<int>::max());
  EXPECT_FALSE(ReadPlanes(R"([{"id":-2147483649}])"));
  EXPECT_FALSE(ReadPlanes(R"([{"id":1e10}])"));
}

}  // namespace
}  // namespace game
