// Checks on the generated sound clips in the build folder: each one parses,
// lasts as long as its use needs, stays below -1 dBFS, loops without a click
// when it loops, and the effects sit clearly above the music.
#include "tools/synth/wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

enum class Kind { Effect, Music };

struct ClipCase {
  const char* name;
  Kind kind;
  bool loops;
  double minSeconds;
  double maxSeconds;
};

const ClipCase kClips[] = {
    {"button", Kind::Effect, false, 0.01, 0.1},  // a click, under 0.1 s
    {"alert", Kind::Effect, false, 0.3, 2.0},
    {"baozha", Kind::Effect, false, 0.3, 2.0},
    {"shandian", Kind::Effect, false, 0.1, 1.0},
    {"star", Kind::Effect, false, 0.2, 1.5},
    {"zhuanxiang", Kind::Effect, true, 0.5, 10.0},
    {"bgm", Kind::Music, true, 30.0, 180.0},  // at least 30 s before it repeats
    {"gamewin", Kind::Music, true, 2.0, 30.0},
    {"gamelost", Kind::Music, true, 2.0, 30.0},
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << "Music/" << c.name; }

std::string clipPath(const std::string& name) {
  return std::string(VENTALOFT_BUILD_DIR) + "/assets/Music/" + name + ".wav";
}

double toDb(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-12)); }

double peakDb(const std::vector<int16_t>& s) {
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return toDb(peak / 32768.0);
}

double rmsDb(const std::vector<int16_t>& s) {
  double power = 0;
  for (int16_t v : s) power += (v / 32768.0) * (v / 32768.0);
  return 10.0 * std::log10(std::max(power / static_cast<double>(s.size()), 1e-24));
}

// The 99th percentile of the absolute steps between neighbouring samples.
double typicalStep(const std::vector<int16_t>& s) {
  std::vector<int> steps;
  steps.reserve(s.size());
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
  const size_t at = steps.size() * 99 / 100;
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(at), steps.end());
  return steps[at];
}

class SoundClip : public testing::TestWithParam<ClipCase> {
 protected:
  void SetUp() override {
    auto read = wav::read(clipPath(GetParam().name));
    ASSERT_TRUE(read.has_value()) << clipPath(GetParam().name) << " is missing or not 16-bit PCM";
    clip = std::move(*read);
    ASSERT_FALSE(clip.samples.empty());
  }
  double seconds() const { return static_cast<double>(clip.samples.size()) / clip.sampleRate / clip.channels; }
  wav::Clip clip;
};

TEST_P(SoundClip, IsMono44100AndLastsAsLongAsItsUseNeeds) {
  EXPECT_EQ(clip.sampleRate, 44100);
  EXPECT_EQ(clip.channels, 1);
  EXPECT_GE(seconds(), GetParam().minSeconds);
  EXPECT_LE(seconds(), GetParam().maxSeconds);
}

TEST_P(SoundClip, PeaksAtMostMinusOneDbfsAndIsNotNearlySilent) {
  const double peak = peakDb(clip.samples);
  EXPECT_LE(peak, -1.0);
  EXPECT_GE(peak, -12.0) << "a clip this quiet is lost under the others";
}

TEST_P(SoundClip, EndsCleanly) {
  const auto& s = clip.samples;
  if (GetParam().loops) {
    // The loop plays the last sample, then the first: that jump must look like
    // any other step of the waveform.
    const int seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, typicalStep(s)) << "seam step " << seam << " between last and first sample";
  } else {
    // A one-shot starts and ends at rest, with no click at either end.
    EXPECT_LE(toDb(std::abs(s.front()) / 32768.0), -40.0);
    EXPECT_LE(toDb(std::abs(s.back()) / 32768.0), -40.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Music, SoundClip, testing::ValuesIn(kClips),
                         [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(SoundLevels, EveryEffectIsClearlyLouderThanAnyMusic) {
  constexpr double kMarginDb = 3.0;
  double loudestMusic = -200;
  std::string loudestName;
  for (const ClipCase& c : kClips) {
    if (c.kind != Kind::Music) continue;
    auto read = wav::read(clipPath(c.name));
    ASSERT_TRUE(read.has_value()) << c.name;
    const double rms = rmsDb(read->samples);
    if (rms > loudestMusic) {
      loudestMusic = rms;
      loudestName = c.name;
    }
  }
  for (const ClipCase& c : kClips) {
    if (c.kind != Kind::Effect) continue;
    auto read = wav::read(clipPath(c.name));
    ASSERT_TRUE(read.has_value()) << c.name;
    EXPECT_GE(rmsDb(read->samples), loudestMusic + kMarginDb)
        << c.name << " against " << loudestName << " at " << loudestMusic << " dBFS RMS";
  }
}

TEST(WavReader, RejectsFilesThatAreNotPcmWav) {
  const std::string dir = testing::TempDir();
  const std::string notWav = dir + "/not_a_clip.wav";
  {
    std::ofstream o(notWav, std::ios::binary);
    o << "RIFF\x04\x00\x00\x00JUNK";
  }
  EXPECT_FALSE(wav::read(notWav).has_value());
  EXPECT_FALSE(wav::read(dir + "/no_such_clip.wav").has_value());

  wav::Clip clip;
  clip.samples = {0, 1000, -1000, 32767, -32767};
  const std::string good = dir + "/round_trip.wav";
  ASSERT_TRUE(wav::write(good, clip));
  const auto back = wav::read(good);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->samples, clip.samples);

  // A data chunk that claims more bytes than the file holds is cut short.
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string cut = dir + "/cut_short.wav";
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 3);
  EXPECT_FALSE(wav::read(cut).has_value());
}

}  // namespace
