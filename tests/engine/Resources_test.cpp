// The resource store: sprite frames "P.svg", "P.1.svg", ... in order; a
// malformed SVG reads as missing; a clip's duration from its WAV header.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// The sides differ, so a mix-up of width and height would fail the size checks.
constexpr const char* kGoodSvg =
    "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"60\">"
    "<rect width=\"120\" height=\"60\" fill=\"#fff\"/></svg>\n";

// A fresh folder standing in for the assets folder.
class TempAssets {
 public:
  TempAssets() {
    // The counter keeps folders apart within one process, and the process id keeps test processes
    // running side by side apart.
    static std::atomic<int> n{0};
    root_ = fs::temp_directory_path() / ("ventaloft-res-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::create_directories(root_);
  }
  ~TempAssets() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the program.
    fs::remove_all(root_, ec);
  }
  std::string root() const { return root_.string(); }
  // Creates the parent folders and replaces any earlier content. The temporary stream closes at
  // the end of its statement, so the file is complete before a test loads it. Binary mode keeps
  // line-end bytes as given.
  void Write(const std::string& rel, const std::string& bytes) const {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << bytes;
  }

 private:
  fs::path root_;
};

// Copies the integer's bytes in host order, which matches WAV's little-endian fields on a
// little-endian machine. The explicit length keeps zero bytes that a C string would stop at.
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string U16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }

// A PCM WAV header and `dataBytes` of silence; extra chunks go before "data".
std::string Wav(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t dataBytes, const std::string& extra = "") {
  // Bytes per sample frame: stereo 16-bit gives 2 * 16 / 8 = 4. Rate times this is the byte rate,
  // and the data size divided by the byte rate is the duration the tests expect.
  uint16_t align = channels * bits / 8;
  std::string fmt = "fmt " + U32(16) + U16(1) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
  std::string data = "data" + U32(dataBytes) + std::string(dataBytes, '\0');
  std::string body = "WAVE" + fmt + extra + data;
  // The RIFF size counts what follows it, from "WAVE" on, and so leaves out the 8 bytes of tag and
  // size.
  return "RIFF" + U32(static_cast<uint32_t>(body.size())) + body;
}

class ResourcesTest : public ::testing::Test {
 protected:
  // The log level is shared by the whole process, so it is put back to Info after the suite. The
  // suites derived from this fixture inherit both hooks and run them too.
  static void SetUpTestSuite() { log::SetMinLevel(log::Level::Error); }
  static void TearDownTestSuite() { log::SetMinLevel(log::Level::Info); }
  // Made anew for each test, so no test sees files written by another.
  TempAssets assets;
};

TEST_F(ResourcesTest, SpriteFramesAreFoundInOrderUntilTheFirstGap) {
  assets.Write("Images/Obj/Boom.svg", kGoodSvg);
  assets.Write("Images/Obj/Boom.1.svg", kGoodSvg);
  assets.Write("Images/Obj/Boom.2.svg", "<svg viewBox=\"0 0 30 40\"></svg>");
  assets.Write("Images/Obj/Boom.4.svg", kGoodSvg);  // after a gap: not a frame
  Resources res(assets.root());
  const auto& frames = res.LoadAllSprites("Images/Obj/Boom");
  ASSERT_EQ(frames.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // Frames are numbered from 0. All share the path they were asked for by, and only `file` tells
    // their pictures apart.
    EXPECT_EQ(frames[i]->frame, i);
    EXPECT_EQ(frames[i]->path, "Images/Obj/Boom");
  }
  EXPECT_EQ(fs::path(frames[1]->file).filename(), "Boom.1.svg");
  EXPECT_FLOAT_EQ(frames[0]->width, 120);
  EXPECT_FLOAT_EQ(frames[0]->height, 60);
  EXPECT_FLOAT_EQ(frames[2]->width, 30);  // from the viewBox
  EXPECT_FLOAT_EQ(frames[2]->height, 40);
  // Compares pointers: a single-frame lookup hands out the same object as the list. An index past
  // the end or below zero gives null.
  EXPECT_EQ(res.LoadSprite("Images/Obj/Boom", 2), frames[2]);
  EXPECT_EQ(res.LoadSprite("Images/Obj/Boom", 3), nullptr);
  EXPECT_EQ(res.LoadSprite("Images/Obj/Boom", -1), nullptr);
}

TEST_F(ResourcesTest, AMissingSpriteIsAbsentAndLookupsAreCached) {
  Resources res(assets.root());
  EXPECT_TRUE(res.LoadAllSprites("Images/Obj/None").empty());
  EXPECT_EQ(res.LoadSprite("Images/Obj/None"), nullptr);
  // Written after the store was made, so the store must look for files on request, not list the
  // folder once at construction.
  assets.Write("Images/Obj/Star.svg", kGoodSvg);
  SpritePtr a = res.LoadSprite("Images/Obj/Star");
  // With the file gone, only the cache can still answer the next lookup.
  fs::remove(assets.root() + "/Images/Obj/Star.svg");
  EXPECT_EQ(res.LoadSprite("Images/Obj/Star"), a);  // the cached frame, same object
  // Two failed lookups would both be null and compare equal, so the match above proves caching
  // only if this holds.
  ASSERT_NE(a, nullptr);
}

struct SvgCase {
  const char* what;
  std::string text;
};

void PrintTo(const SvgCase& c, std::ostream* os) { *os << c.what; }

class MalformedSvg : public ResourcesTest, public ::testing::WithParamInterface<SvgCase> {};

TEST_P(MalformedSvg, IsTreatedAsMissing) {
  assets.Write("Images/Obj/Bad.svg", GetParam().text);
  Resources res(assets.root());
  EXPECT_EQ(res.LoadSprite("Images/Obj/Bad"), nullptr);
  EXPECT_TRUE(res.LoadAllSprites("Images/Obj/Bad").empty());
}

// The binary case passes its length, 11, because its zero bytes would otherwise end the string
// early. The last two cases state a usable size and are still refused, so finding width and height
// is not enough: the document must also be complete.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSvg,
    ::testing::Values(SvgCase{"empty file", ""}, SvgCase{"not an svg", "<html><body>hello</body></html>"},
                      SvgCase{"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
                      SvgCase{"no size at all", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>"},
                      SvgCase{"zero size", "<svg width=\"0\" height=\"0\"></svg>"},
                      SvgCase{"unit we cannot size", "<svg width=\"10cm\" height=\"5cm\"></svg>"},
                      SvgCase{"root tag never closed", "<svg width=\"10\" height=\"10\""},
                      SvgCase{"document cut off", "<svg width=\"10\" height=\"10\"><path d=\"M0 0 L10"}));

// A bad frame acts like a gap: frame 0 stays usable, and the good frame 2 behind it is not
// reached.
TEST_F(ResourcesTest, AMalformedLaterFrameEndsTheSequence) {
  assets.Write("Images/Obj/Fx.svg", kGoodSvg);
  assets.Write("Images/Obj/Fx.1.svg", "garbage");
  assets.Write("Images/Obj/Fx.2.svg", kGoodSvg);
  Resources res(assets.root());
  EXPECT_EQ(res.LoadAllSprites("Images/Obj/Fx").size(), 1u);
}

struct WavCase {
  const char* what;
  std::string bytes;
  double seconds;  // < 0: treated as missing
};

void PrintTo(const WavCase& c, std::ostream* os) { *os << c.what; }

class WavDuration : public ResourcesTest, public ::testing::WithParamInterface<WavCase> {};

TEST_P(WavDuration, ComesFromTheHeader) {
  const WavCase& c = GetParam();
  assets.Write("Music/clip.wav", c.bytes);
  Resources res(assets.root());
  ClipPtr clip = res.LoadClip("Music/clip");
  if (c.seconds < 0) {
    EXPECT_EQ(clip, nullptr);
    return;
  }
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->duration, c.seconds, 1e-9);
  EXPECT_EQ(clip->path, "Music/clip");
}

// 44 bytes of header (12 for RIFF and "WAVE", 24 for the fmt chunk, 8 for the data tag and size),
// then 22050 of samples. Cutting at 36 therefore ends just before the data chunk, and cutting at
// 30 ends inside fmt.
const std::string kFullWav = Wav(22050, 1, 16, 22050);

// Stereo: 44100 * 4 * 2 bytes at 44100 * 4 per second is 2 s. In the cut-short case the header
// still claims 22050 bytes but 11025 remain, and 11025 / 44100 = 0.25 s. The junk chunk declares 3
// bytes and takes 4; a reader that skipped only 3 would look for the next tag one byte early.
// Empty data is a valid clip of length 0, not a missing one.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavDuration,
    ::testing::Values(WavCase{"mono 16-bit half a second", Wav(22050, 1, 16, 22050), 0.5},
                      WavCase{"stereo 16-bit", Wav(44100, 2, 16, 44100 * 4 * 2), 2.0},
                      WavCase{"8-bit mono", Wav(8000, 1, 8, 2000), 0.25},
                      WavCase{"empty data", Wav(44100, 1, 16, 0), 0.0},
                      WavCase{"a LIST chunk before the data", Wav(22050, 1, 16, 22050, "LIST" + U32(4) + "INFO"), 0.5},
                      WavCase{"an odd-sized chunk is padded",
                              Wav(22050, 1, 16, 22050, "junk" + U32(3) + std::string("abc") + '\0'), 0.5},
                      WavCase{"data cut short counts what is there", kFullWav.substr(0, kFullWav.size() - 11025), 0.25},
                      WavCase{"not RIFF", "OggS" + std::string(60, '\0'), -1},
                      WavCase{"no data chunk", kFullWav.substr(0, 36), -1},
                      WavCase{"cut inside the fmt chunk", kFullWav.substr(0, 30), -1},
                      WavCase{"data before fmt", "RIFF" + U32(12) + "WAVE" + "data" + U32(0), -1},
                      WavCase{"too short", "RIFF", -1}));

TEST_F(ResourcesTest, AMissingClipIsAbsent) {
  Resources res(assets.root());
  EXPECT_EQ(res.LoadClip("Music/none"), nullptr);
}

}  // namespace
}  // namespace engine
