// Sliders hold their value within [min, max] and lay the fill out from
// either edge.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/RectTransform.h"
#include "engine/Ui.h"
#include "engine/World.h"

namespace engine {
namespace {

// Checks a slider's range limits and the rectangle of its fill. The fixture gives the slider a
// fill child as large as its 400 px wide track, so a fill of 100 px stands for a quarter of the
// range. A table of cases drives the clamping test, and the other tests set limits and values
// directly. Those that set no minimum rely on it starting at 0.
class SliderTest : public ::testing::Test {
 protected:
  SliderTest() {
    GameObject& track = world.CreateUiObject("sliderDongNeng", nullptr, {400, 40});
    track.SetLocalPosition({540, 960, 0});  // spans x 340..740, y 940..980
    fill = &world.CreateUiObject("Fill", &track, {400, 40});
    slider = &track.AddComponent<Slider>();
    slider->fill = fill->ref();
  }
  // Reads the rectangle afresh. The direction tests call it without running a frame, so a set
  // value must show at once.
  Rect FillRect() const { return fill->rect()->canvasRect(); }
  World world;
  GameObject* fill = nullptr;
  Slider* slider = nullptr;
};

struct ClampCase {
  const char* what;
  float min, max, set;
  float expected;
};

// GoogleTest finds this through the argument's type, so it must stay in the struct's namespace.
void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.what; }

class SliderClamp : public SliderTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SliderClamp, ValueIsHeldWithinTheRange) {
  const ClampCase& c = GetParam();
  // In the negative case the maximum becomes -10 while the minimum is still 0. The range must
  // still come out as -50..-10, which holds the set 0 to -10.
  slider->SetMaxValue(c.max);
  slider->SetMinValue(c.min);
  slider->SetValue(c.set);
  EXPECT_FLOAT_EQ(slider->value(), c.expected);
  EXPECT_GE(slider->normalizedValue(), 0.0f);
  EXPECT_LE(slider->normalizedValue(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderClamp,
                         ::testing::Values(ClampCase{"inside", 0, 100, 42, 42},
                                           ClampCase{"below the minimum", 0, 100, -5, 0},
                                           ClampCase{"above the maximum", 0, 100, 250, 100},
                                           ClampCase{"on the maximum", 0, 100, 100, 100},
                                           ClampCase{"offset range, below", 10, 20, 3, 10},
                                           ClampCase{"offset range, inside", 10, 20, 12.5f, 12.5f},
                                           ClampCase{"negative range", -50, -10, 0, -10}));

TEST_F(SliderTest, LoweringTheMaximumReclampsTheValue) {
  slider->SetMaxValue(100);
  slider->SetValue(80);
  slider->SetMaxValue(50);
  EXPECT_FLOAT_EQ(slider->value(), 50);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
  slider->SetMaxValue(200);  // raising it again does not bring the old value back
  EXPECT_FLOAT_EQ(slider->value(), 50);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
}

TEST_F(SliderTest, RaisingTheMinimumAboveTheMaximumKeepsARange) {
  slider->SetMaxValue(50);
  slider->SetValue(30);
  // The new minimum 60 passes the maximum 50 and wins: the maximum has to give way and the value
  // 30 rises to 60.
  slider->SetMinValue(60);
  EXPECT_FLOAT_EQ(slider->minValue(), 60);
  EXPECT_GE(slider->maxValue(), slider->minValue());
  EXPECT_FLOAT_EQ(slider->value(), 60);
}

TEST_F(SliderTest, FillGrowsFromTheLeftEdge) {
  slider->SetMaxValue(100);
  slider->SetValue(25);
  Rect r = FillRect();
  EXPECT_FLOAT_EQ(r.x, 340);
  EXPECT_FLOAT_EQ(r.w, 100);
  EXPECT_FLOAT_EQ(r.y, 940);
  EXPECT_FLOAT_EQ(r.h, 40);
}

TEST_F(SliderTest, FillGrowsFromTheRightEdge) {
  slider->SetMaxValue(100);
  slider->SetDirection(FillDirection::RightToLeft);
  slider->SetValue(25);
  Rect r = FillRect();
  // The right edge is the fixed one, so the 100 px fill starts at x 640.
  EXPECT_FLOAT_EQ(r.x + r.w, 740);
  EXPECT_FLOAT_EQ(r.w, 100);
  EXPECT_FLOAT_EQ(r.y, 940);
}

TEST_F(SliderTest, FillFollowsTheValueEachFrameAndAtTheEnds) {
  slider->SetMaxValue(10);
  slider->SetValue(0);
  world.Frame(1.0f / 60);
  EXPECT_FLOAT_EQ(FillRect().w, 0);
  slider->SetValue(10);
  world.Frame(1.0f / 60);
  EXPECT_FLOAT_EQ(FillRect().w, 400);
  EXPECT_FLOAT_EQ(FillRect().x, 340);
  // A track moved by its parent carries the fill with it.
  world.Find("sliderDongNeng")->SetLocalPosition({540, 100, 0});
  world.Frame(1.0f / 60);
  // The centre at y 100 less half the height of 40.
  EXPECT_FLOAT_EQ(FillRect().y, 80);
}

TEST_F(SliderTest, AnEmptyRangeShowsNoFill) {
  slider->SetMaxValue(0);
  slider->SetValue(0);
  // Minimum and maximum are equal, so dividing by the range would be 0 / 0. The result must be a
  // plain 0, as a NaN fails this comparison.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
  EXPECT_FLOAT_EQ(FillRect().w, 0);
}

}  // namespace
}  // namespace engine
