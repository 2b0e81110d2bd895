// The mixer backend on SDL's dummy driver (no sound card needed).
#include "platform/sdl/MixerBackend.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace platform_sdl {
namespace {

// Writes a mono 16-bit WAV of `seconds` of a quiet square wave. The name
// carries the process id: ctest runs the tests of this file side by side, and
// one must not read a clip while another rewrites it.
std::string WriteWav(const std::string& name, double seconds) {
  std::string file =
      (std::filesystem::path(VENTALOFT_TEST_OUTPUT) / (std::to_string(::getpid()) + "-" + name)).string();
  // The list is empty only at the first call, so the clean-up is registered once and later files
  // just join the list. The vector is constructed before std::atexit is called, which means the
  // handler runs before the vector is destroyed.
  static std::vector<std::string> written;
  if (written.empty())
    std::atexit([] {
      for (const auto& f : written) std::remove(f.c_str());
    });
  written.push_back(file);
  // Each sample takes two bytes: 0.5 s gives n = 11025 samples and 22050 bytes.
  const uint32_t rate = 22050, n = static_cast<uint32_t>(rate * seconds), bytes = n * 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36, plus the samples.
  u32(36 + bytes);
  out << "WAVEfmt ";
  // In order: chunk length, PCM format, one channel, sample rate, bytes per second, bytes per
  // frame, bits per sample. The bytes per second and per frame must change along with the channel
  // count or sample size.
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out << "data";
  u32(bytes);
  // The sign flips every 50 samples, a period of 100, or about 220 Hz at this rate.
  for (uint32_t i = 0; i < n; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 2000 : -2000));
  return file;
}

// The clips are written while the fixture is constructed, so both files exist before SetUp opens
// the mixer.
class MixerBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mixer = MixerBackend::Open();
    ASSERT_NE(mixer, nullptr) << "even the dummy driver failed";
  }
  std::unique_ptr<MixerBackend> mixer;
  engine::AudioClip music{"Music/bg", WriteWav("loop.wav", 0.5), 0.5};
  engine::AudioClip blip{"Music/blip", WriteWav("blip.wav", 0.3), 0.3};
};

TEST_F(MixerBackendTest, EachSourceKeepsItsOwnChannelForPlayStopAndVolume) {
  mixer->Play(1, music, 0.5f, true);
  mixer->Play(2, music, 1.0f, true);
  int a = mixer->channelOf(1), b = mixer->channelOf(2);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_TRUE(Mix_Playing(a));
  // A volume of -1 only asks for the current one. 0.5 of 128 is 64 here, and 0.25 further down is
  // 32.
  EXPECT_EQ(Mix_Volume(a, -1), MIX_MAX_VOLUME / 2);
  mixer->SetVolume(1, 0.25f);
  EXPECT_EQ(Mix_Volume(a, -1), MIX_MAX_VOLUME / 4);
  EXPECT_EQ(Mix_Volume(b, -1), MIX_MAX_VOLUME) << "another source's volume changed";
  mixer->Play(1, music, 0.25f, true);  // replaying keeps the channel
  EXPECT_EQ(mixer->channelOf(1), a);
  mixer->Stop(1);
  EXPECT_FALSE(Mix_Playing(a));
  EXPECT_EQ(mixer->channelOf(1), -1);
  EXPECT_TRUE(Mix_Playing(b)) << "stopping one source stopped another";
}

TEST_F(MixerBackendTest, OneShotsOverlayWithoutTouchingTheSourceChannel) {
  mixer->Play(1, music, 1.0f, true);
  int own = mixer->channelOf(1);
  for (int i = 0; i < 70; ++i) mixer->PlayOneShot(1, blip, 0.5f);  // more than the channels at start
  EXPECT_TRUE(Mix_Playing(own));
  EXPECT_EQ(Mix_Volume(own, -1), MIX_MAX_VOLUME) << "a one-shot reused the source's channel";
  // Channel -1 counts all playing channels. The full number would be 71; the lower bound leaves
  // room for blips of 0.3 s that have already ended.
  EXPECT_GE(Mix_Playing(-1), 60);
  mixer->Stop(1);
  EXPECT_GE(Mix_Playing(-1), 60) << "Stop must leave the one-shots alone";
}

TEST_F(MixerBackendTest, APreparedClipIsLoadedBeforeItsFirstPlay) {
  engine::AudioClip once{"Music/once", WriteWav("once.wav", 0.3), 0.3};
  mixer->Prepare(once);
  // With the file gone, only a copy loaded by Prepare can sound.
  ASSERT_EQ(std::remove(once.file.c_str()), 0);
  mixer->PlayOneShot(1, once, 1);
  EXPECT_EQ(Mix_Playing(-1), 1) << "the clip was read at its play, not when prepared";
}

TEST_F(MixerBackendTest, AMissingClipIsSilentNotFatal) {
  engine::AudioClip missing{"Music/none", "/nonexistent/none.wav", 1};
  mixer->Play(3, missing, 1, false);
  mixer->PlayOneShot(3, missing, 1);
  EXPECT_EQ(mixer->channelOf(3), -1);
}

TEST(MixerBackendDeferred, SourcesStartedBeforeTheDeviceOpensPlayWhenItDoes) {
  // A default-constructed backend has no device yet, so the calls below can only be remembered
  // until OpenDevice.
  MixerBackend mixer;
  engine::AudioClip music{"Music/bg", WriteWav("early.wav", 0.5), 0.5};
  mixer.Play(1, music, 1.0f, true);
  mixer.SetVolume(1, 0.5f);
  mixer.Play(2, music, 1.0f, true);
  mixer.Stop(2);
  mixer.PlayOneShot(1, music, 1);
  EXPECT_EQ(mixer.channelOf(1), -1);
  ASSERT_TRUE(mixer.OpenDevice());
  int ch = mixer.channelOf(1);
  ASSERT_GE(ch, 0);
  EXPECT_TRUE(Mix_Playing(ch));
  EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2) << "the volume set while waiting was lost";
  EXPECT_EQ(mixer.channelOf(2), -1) << "a stopped source started anyway";
  // Only the loop of source 1 plays: the one-shot asked for while waiting is dropped, not played
  // late.
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(MixerBackendTest, SoundOffSilencesEverythingAndOnBringsItBackAsItWas) {
  mixer->Play(1, music, 0.5f, true);
  const int ch = mixer->channelOf(1);
  mixer->SetSoundOff(true);
  // Silence is made with the master volume, apart from the channel volumes, which is why a
  // source's own volume is still there when sound comes back.
  EXPECT_EQ(Mix_MasterVolume(-1), 0);
  EXPECT_TRUE(Mix_Playing(ch)) << "what plays goes on, silently";
  mixer->PlayOneShot(2, blip, 1);
  mixer->SetSoundOff(false);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
  EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2) << "the source keeps its own volume";
}

TEST(MixerBackendDeferred, SoundTurnedOffBeforeTheDeviceOpensStaysOff) {
  MixerBackend mixer;
  mixer.SetSoundOff(true);
  ASSERT_TRUE(mixer.OpenDevice());
  EXPECT_EQ(Mix_MasterVolume(-1), 0);
  mixer.SetSoundOff(false);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

TEST(MixVolume, ClampsToTheMixerRange) {
  EXPECT_EQ(MixVolume(-1), 0);
  // Half of the mixer's 128 steps; the values on either side of this one fall outside 0 to 1 and
  // are clamped to the ends.
  EXPECT_EQ(MixVolume(0.5f), 64);
  EXPECT_EQ(MixVolume(2), MIX_MAX_VOLUME);
}

}  // namespace
}  // namespace platform_sdl
