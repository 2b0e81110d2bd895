// The catalog reader, the translation function and the language rules.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/MoCatalog.h"
#include "engine/Translate.h"

namespace engine {
namespace {

// A .mo file as msgfmt lays it out: header, the two string tables, then the
// strings, each followed by a NUL.
std::string MoFile(const std::vector<std::pair<std::string, std::string>>& entries, bool bigEndian = false,
                   uint32_t revision = 0) {
  std::string out;
  // Appends v as four bytes in the chosen order: 0x950412de goes out as DE 12 04 95 little-endian
  // and as 95 04 12 DE big-endian.
  auto word = [&](std::string& s, uint32_t v) {
    for (int k = 0; k < 4; ++k) s += static_cast<char>(bigEndian ? (v >> (24 - 8 * k)) & 0xFF : (v >> (8 * k)) & 0xFF);
  };
  const uint32_t n = static_cast<uint32_t>(entries.size());
  // The header is seven 4-byte words, and a table entry is a length and an offset, 8 bytes. With
  // one entry the tables start at 28 and 36 and the strings at 44.
  const uint32_t originals = 28, translations = originals + 8 * n, strings = translations + 8 * n;
  std::string tables, pool;
  std::string ids, texts;
  // File offset of the next string. It has to advance in step with pool, by the length plus one
  // for the NUL, or the tables would point into the wrong strings.
  uint32_t at = strings;
  std::vector<std::pair<uint32_t, uint32_t>> idPos, textPos;
  for (const auto& [id, text] : entries) {
    idPos.emplace_back(static_cast<uint32_t>(id.size()), at);
    pool += id;
    pool += '\0';
    at += static_cast<uint32_t>(id.size()) + 1;
  }
  for (const auto& [id, text] : entries) {
    textPos.emplace_back(static_cast<uint32_t>(text.size()), at);
    pool += text;
    pool += '\0';
    at += static_cast<uint32_t>(text.size()) + 1;
  }
  word(out, 0x950412de);
  word(out, revision);
  word(out, n);
  word(out, originals);
  word(out, translations);
  word(out, 0);  // no hash table
  word(out, strings);
  for (auto [len, off] : idPos) word(out, len), word(out, off);
  for (auto [len, off] : textPos) word(out, len), word(out, off);
  // Header and tables fill exactly the bytes before the first string offset, so the pool lands
  // where the tables point.
  return out + pool;
}

TEST(MoCatalog, ReadsTheCatalogMsgfmtBuilt) {
  std::string error;
  // Reads a file from the build directory, so the catalog must have been built before this test
  // runs.
  auto catalog = MoCatalog::Load(VENTALOFT_BUILD_DIR "/locale/en/LC_MESSAGES/ventaloft.mo", error);
  ASSERT_TRUE(catalog) << error;
  ASSERT_NE(catalog->Find("设置"), nullptr);
  EXPECT_EQ(*catalog->Find("设置"), "Settings");
  ASSERT_NE(catalog->Find("是否确定删除该飞机？<br>删除后不可恢复！"), nullptr);
  EXPECT_EQ(*catalog->Find("是否确定删除该飞机？<br>删除后不可恢复！"), "Delete this plane?<br>This cannot be undone!");
  EXPECT_EQ(catalog->Find("没有这句话"), nullptr);
  EXPECT_NE(catalog->header().find("Language: en"), std::string::npos);
}

TEST(MoCatalog, ReadsBothByteOrdersAndLeavesOutEmptyTranslations) {
  for (bool big : {false, true}) {
    std::string error;
    // The plural entry gives its lengths because a plain literal would end at the inner NUL: 6 + 1
    // + 6 = 13 bytes and 7 + 1 + 6 = 14. The "\x04" joins a context to its id.
    auto c = MoCatalog::Parse(MoFile({{"", "Language: en\n"},
                                      {"星星", "Stars"},
                                      {"空的", ""},
                                      {std::string("一架\0多架", 13), std::string("a plane\0planes", 14)},
                                      {"ctx\x04" "返回", "Back"}},
                                     big),
                              error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->header(), "Language: en\n");
    ASSERT_NE(c->Find("星星"), nullptr);
    EXPECT_EQ(*c->Find("星星"), "Stars");
    EXPECT_EQ(c->Find("空的"), nullptr) << "an empty translation is no translation";
    ASSERT_NE(c->Find("一架"), nullptr);
    // The plural pair is found by its singular id and yields the first form.
    EXPECT_EQ(*c->Find("一架"), "a plane");
    EXPECT_NE(c->Find("ctx\x04" "返回"), nullptr);
    // Five entries go in; the header and the empty translation are not counted.
    EXPECT_EQ(c->size(), 3u);
  }
}

struct Broken {
  const char* what;
  std::string bytes;
  // A fragment that the reported reason must contain, not the whole message.
  const char* error;
};

void PrintTo(const Broken& b, std::ostream* os) { *os << b.what; }

class BrokenMo : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenMo, IsRefusedWithItsReason) {
  std::string error;
  EXPECT_FALSE(MoCatalog::Parse(GetParam().bytes, error));
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Overwrites four bytes of a copy in little-endian order, which fits the files MoFile makes by
// default. The position plus 3 must lie inside the string.
std::string WithWord(std::string s, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) s[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
  return s;
}

// 57 bytes: 44 of header and tables, 7 for the id and 6 for the text with their NULs. The cases
// below patch it by byte offset: 8 holds the count, 12 the offset of the first table and 32 that
// of the first string.
const std::string kGood = MoFile({{"星星", "Stars"}});

// A count of 0x10000000 at 16 table bytes per entry wraps to 0 in 32 bits, so a size check of that
// width would miss it. Dropping the last byte leaves the text's five letters in place and takes
// just its NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenMo,
    ::testing::Values(Broken{"empty", "", "too short"}, Broken{"a header cut short", kGood.substr(0, 20), "too short"},
                      Broken{"another file", WithWord(kGood, 0, 0x04034b50), "magic"},
                      Broken{"a newer major revision", MoFile({{"a", "b"}}, false, 2u << 16), "revision"},
                      Broken{"more strings than bytes", WithWord(kGood, 8, 0x10000000), "more strings"},
                      Broken{"a table past the end", WithWord(kGood, 12, 0x7FFFFFF0), "outside"},
                      Broken{"a string past the end", WithWord(kGood, 28 + 4, 0xFFFFFF00), "outside"},
                      Broken{"a string without its NUL", kGood.substr(0, kGood.size() - 1), "outside"}));

class TranslateTest : public ::testing::Test {
 protected:
  // Language and catalog outlive a test, so this goes back to the Chinese source text for
  // whichever test runs next.
  ~TranslateTest() override { translate::UseLanguage("zh"); }
};

TEST_F(TranslateTest, TranslatesWhatTheCatalogHasAndShowsTheChineseOtherwise) {
  std::string error;
  translate::UseCatalog("en", MoCatalog::Parse(MoFile({{"星星", "Stars"}, {"空的", ""}}), error));
  EXPECT_EQ(translate::CurrentLanguage(), "en");
  EXPECT_EQ(Tr("星星"), "Stars");
  EXPECT_EQ(Tr("没有翻译"), "没有翻译");
  EXPECT_EQ(Tr("空的"), "空的") << "never an empty label";
  EXPECT_EQ(Tr(""), "");
  translate::UseLanguage("zh");
  EXPECT_EQ(Tr("星星"), "星星");
}

TEST_F(TranslateTest, FindsCatalogsInTheFoldersInOrderAndFallsBackWithoutOne) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("ventaloft-catalogs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(root / "b" / "en" / "LC_MESSAGES");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded. Folder "a" is not created and must be passed over in the search.
  std::ofstream(root / "b" / "en" / "LC_MESSAGES" / "ventaloft.mo", std::ios::binary) << MoFile({{"星星", "Stars"}});
  translate::SetCatalogFolders({(root / "a").string(), (root / "b").string()});
  EXPECT_TRUE(translate::UseLanguage("en"));
  EXPECT_EQ(Tr("星星"), "Stars");
  translate::SetCatalogFolders({(root / "a").string()});
  EXPECT_FALSE(translate::UseLanguage("en"));
  // The failed switch must also drop the English loaded before, or this would still give "Stars".
  EXPECT_EQ(Tr("星星"), "星星");
  std::ofstream(root / "b" / "en" / "LC_MESSAGES" / "ventaloft.mo", std::ios::binary) << "not a catalog";
  translate::SetCatalogFolders({(root / "b").string()});
  EXPECT_FALSE(translate::UseLanguage("en")) << "a broken catalog";
  EXPECT_EQ(Tr("星星"), "星星");
  fs::remove_all(root);
}

TEST(Fill, PutsTheArgumentsWhereTheTextSays) {
  EXPECT_EQ(Fill("{0} 秒", {"5"}), "5 秒");
  EXPECT_EQ(Fill("风力({0})，风向({1})", {"1.4", "->>>"}), "风力(1.4)，风向(->>>)");
  EXPECT_EQ(Fill("{1} before {0}", {"a", "b"}), "b before a");
  // With one argument only index 0 can be filled; a number beyond it, a name and empty braces stay
  // as written.
  EXPECT_EQ(Fill("{2} {x} {} 100%", {"a"}), "{2} {x} {} 100%");
}

struct Env {
  const char *language, *lcAll, *lcMessages, *lang;
  const char* expected;
};

void PrintTo(const Env& e, std::ostream* os) {
  // Streaming a null char pointer is undefined behaviour, so an unset variable prints as a word of
  // its own.
  auto v = [](const char* s) { return s ? s : "(unset)"; };
  *os << "LANGUAGE=" << v(e.language) << " LC_ALL=" << v(e.lcAll) << " LC_MESSAGES=" << v(e.lcMessages)
      << " LANG=" << v(e.lang);
}

class Environment : public ::testing::TestWithParam<Env> {};

TEST_P(Environment, ChoosesTheLanguageByGettextsRules) {
  const Env& e = GetParam();
  EXPECT_EQ(translate::LanguageFromEnvironment(e.language, e.lcAll, e.lcMessages, e.lang), e.expected);
}

// No locale, C and POSIX give zh, as do zh_CN and zh_TW; other languages give en. "fr:zh_CN:en"
// passes over fr and stops at zh, "de:fr" names neither language and gives en even with a Chinese
// LANG, and ":" names nothing and leaves LANG to decide.
INSTANTIATE_TEST_SUITE_P(
    Cases, Environment,
    ::testing::Values(Env{nullptr, nullptr, nullptr, nullptr, "zh"}, Env{"", "", "", "", "zh"},
                      Env{nullptr, nullptr, nullptr, "C", "zh"}, Env{nullptr, nullptr, nullptr, "POSIX", "zh"},
                      Env{nullptr, nullptr, nullptr, "C.UTF-8", "zh"},
                      Env{nullptr, nullptr, nullptr, "zh_CN.UTF-8", "zh"},
                      Env{nullptr, nullptr, nullptr, "zh_TW", "zh"},
                      Env{nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
                      Env{nullptr, nullptr, nullptr, "en_GB", "en"},
                      Env{nullptr, nullptr, nullptr, "de_DE.UTF-8", "en"},
                      Env{nullptr, nullptr, nullptr, "fr", "en"},
                      // LC_ALL before LC_MESSAGES before LANG.
                      Env{nullptr, "en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", "en"},
                      Env{nullptr, nullptr, "zh_CN.UTF-8", "en_US.UTF-8", "zh"},
                      Env{nullptr, "C", "en_US.UTF-8", nullptr, "zh"},
                      // LANGUAGE: its first language the game speaks, ignored under C.
                      Env{"en:zh", nullptr, nullptr, "zh_CN.UTF-8", "en"},
                      Env{"fr:zh_CN:en", nullptr, nullptr, "en_US.UTF-8", "zh"},
                      Env{"de:fr", nullptr, nullptr, "zh_CN.UTF-8", "en"},
                      Env{"en", nullptr, nullptr, "C", "zh"},
                      Env{"en", nullptr, nullptr, nullptr, "zh"},
                      Env{":", nullptr, nullptr, "en_US", "en"}));

}  // namespace
}  // namespace engine
