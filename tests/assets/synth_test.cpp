// The synthesiser as the build runs it: good recipes make clips with the
// promised length, level and seam; faulty recipes stop the build with a
// message instead of writing a broken clip.
#include "tools/synth/wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

class Synth : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(testing::TempDir()) / ("synth_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // Runs the synthesiser on the recipe text; returns its exit status.
  int run(const std::string& recipe) {
    const fs::path in = dir / "recipe.txt";
    std::ofstream(in) << recipe;
    const std::string cmd = "\"" + std::string(VENTALOFT_BUILD_DIR) + "/tools/ventaloft-synth\" \"" + in.string() +
                            "\" \"" + out().string() + "\" > \"" + (dir / "log.txt").string() + "\" 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path out() const { return dir / "out.wav"; }
  std::string log() const {
    std::ifstream in(dir / "log.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path dir;
};

TEST_F(Synth, MusicLastsItsWholeBarsAndIsNormalisedToItsPeak) {
  ASSERT_EQ(run("tempo 120\nbar 4\nbars 2\nloop on\npeak -6\n"
                "instrument lead\n  wave square\n  env 0.01 0.1 0.5 0.1\n"
                "track lead\nseq C5:1 E5:1 G5:2 | C6+E5:4 |\n"),
            0)
      << log();
  const auto clip = wav::read(out().string());
  ASSERT_TRUE(clip.has_value());
  EXPECT_EQ(clip->samples.size(), 4u * 44100u);  // 8 beats at 120 per minute
  int peak = 0;
  for (int16_t v : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_NEAR(20 * std::log10(peak / 32768.0), -6.0, 0.01);
}

TEST_F(Synth, LoopWrapsTheLastNoteTailOntoTheStart) {
  // The note ends with the clip, so its whole release lands at the start of the
  // loop and the seam is as smooth as any other step.
  ASSERT_EQ(run("length 1\nloop on\npeak -3\ninstrument hum\n  wave sine\n  env 0.2 0 1 0.2\nnote hum 0 100 1\n"), 0)
      << log();
  const auto clip = wav::read(out().string());
  ASSERT_TRUE(clip.has_value());
  const auto& s = clip->samples;
  ASSERT_EQ(s.size(), 44100u);
  // 100 Hz fits whole cycles into 1 s and the two fades sum to one: the loop is
  // a steady sine from its first sample on.
  const double amplitude = 32768.0 * std::pow(10.0, -3.0 / 20);
  for (size_t i : {size_t{0}, size_t{100}, size_t{4410}, size_t{22050}, s.size() - 1})
    EXPECT_NEAR(s[i], amplitude * std::sin(2 * std::numbers::pi * 100.0 * static_cast<double>(i) / 44100), 40.0) << i;
}

struct BadRecipe {
  const char* what;
  const char* recipe;
  const char* message;
};
// Names the case in the test list (the default prints the pointers' bytes).
void PrintTo(const BadRecipe& c, std::ostream* os) { *os << c.what; }

class SynthRejects : public Synth, public testing::WithParamInterface<BadRecipe> {};

TEST_P(SynthRejects, FaultyRecipeWithAMessageAndNoClip) {
  EXPECT_EQ(run(GetParam().recipe), 1);
  EXPECT_NE(log().find(GetParam().message), std::string::npos) << log();
  EXPECT_FALSE(fs::exists(out()));
}

const BadRecipe kBad[] = {
    {"BarLineInsideABar", "tempo 120\nbars 1\ninstrument a\ntrack a\nseq C4:1 | C4:3\n", "not at the end of a bar"},
    {"TrackShortOfTheBars", "tempo 120\nbars 2\ninstrument a\ntrack a\nseq C4:4 |\n", "lasts 4.000000 beats"},
    {"OneShotRingsPastItsEnd", "length 0.1\ninstrument a\n  env 0 0 1 0.1\nnote a 0 A4 0.05\n", "after the clip's end"},
    {"PeakAboveMinusOne", "peak -0.5\n", "at most -1 dBFS"},
    {"UnknownWave", "instrument a\n  wave organ\n", "unknown wave"},
    {"BadPitch", "length 1\ninstrument a\nnote a 0 H4 0.1\n", "not a pitch"},
    {"SilentClip", "length 1\n", "silent"},
};

INSTANTIATE_TEST_SUITE_P(Recipes, SynthRejects, testing::ValuesIn(kBad),
                         [](const testing::TestParamInfo<BadRecipe>& info) { return std::string(info.param.what); });

}  // namespace
