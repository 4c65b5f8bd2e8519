/*
 * Checks conversion of double-byte text between GB2312 and Big5. The conversion uses two character
 * tables in a folder, which are read when Configure is called. An optional index and phrase file,
 * in binary or text form, can replace matched text whole. Characters without a table entry, bytes
 * outside the table rows, and all text while no direction is configured pass through unchanged.
 * Damaged or missing phrase files fall back to character-by-character conversion. The shared
 * converter starts unconfigured, so engine text drawn through it gives the same pixels as a direct
 * draw.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data_fixtures.h"
#include "engine/core/qx_core.h"
#include "engine/core/qx_display.h"
#include "engine/twod/qx_sprites.h"
#include "engine_session.h"
#include "game/data/code_page_converter.h"
#include "temp_folder.h"
#include "tools/formats/code_page_files.h"

using formats::PhraseEntry;
using formats::PhraseIndexEntry;
using game::CCodePageConverter;
using game::CPhraseFileAccess;
using game::kCodePageBig5;
using game::kCodePageGb2312;

namespace {

// Characters as GB2312 and as Big5 bytes.
const std::string kGbZhong = "\xD6\xD0", kGbWen = "\xCE\xC4", kGbZi = "\xD7\xD6", kGbYi = "\xD2\xBB";
const std::string kBigZhong = "\xA4\xA4", kBigWen = "\xA4\xE5", kBigZi = "\xA6\x72", kBigYi = "\xA4\x40";

// A folder holding both character tables for four characters and the ideographic comma of
// the punctuation row (GB2312 A1A2, Big5 A142).
struct ConverterFolder : ::testing::Test {
  // The Big5 table is the GB2312 one with each mapping's two sides swapped. Both files are written
  // after the converter member is built; this works because Configure reads the tables, as the
  // short-table test confirms.
  ConverterFolder() {
    const std::vector<formats::CodePageMapping> gbToBig5 = {{0xD6, 0xD0, 0xA4, 0xA4}, {0xCE, 0xC4, 0xA4, 0xE5},
                                                            {0xD7, 0xD6, 0xA6, 0x72}, {0xD2, 0xBB, 0xA4, 0x40},
                                                            {0xA1, 0xA2, 0xA1, 0x42}};
    std::vector<formats::CodePageMapping> big5ToGb;
    for (const auto& m : gbToBig5) big5ToGb.push_back({m.toLead, m.toTrail, m.lead, m.trail});
    folder.write("GBTOBig.bin", formats::gbToBig5Table(gbToBig5));
    folder.write("BigTOGB.bin", formats::big5ToGbTable(big5ToGb));
  }

  // Phrases that begin with 中 and 文, listed under those keys in the order given.
  void writePhrases(bool binary, const std::string& base = "phrases") {
    const std::vector<PhraseEntry> phrases = {
        {kGbZhong + kGbWen + kGbZi, "<ZWZ>"}, {kGbZhong + kGbWen, "<ZW>"}, {kGbZhong, "<Z>"},
        {kGbWen, "<W>"},                      {kGbWen + kGbZi, "<WZ>"},
    };
    // Index rows hold the GB2312 key, the Big5 key, a count, and the first and last record. 中
    // covers records 0 to 2 and 文 records 3 to 4, so under 文 the shorter <W> comes before <WZ>.
    const std::vector<PhraseIndexEntry> index = {{kGbZhong, kBigZhong, 3, 0, 2}, {kGbWen, kBigWen, 2, 3, 4}};
    folder.write(base + ".bin", binary ? formats::phraseFileBinary(phrases) : formats::phraseFileText(phrases));
    folder.write(base + ".inx", binary ? formats::phraseIndexBinary(index) : formats::phraseIndexText(index));
  }

  // folder is declared before converter, so its path exists when the converter is built from it.
  testing_support::TempFolder folder;
  CCodePageConverter converter{folder.path.string()};
};

TEST(CodePageConverter, PassesEveryTextUnchangedAsCreated) {
  const CCodePageConverter* shared = game::GetCodePageConverter();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared, game::GetCodePageConverter());
  EXPECT_EQ(shared->SourceCode(), -1);
  EXPECT_EQ(shared->TargetCode(), -1);
  EXPECT_FALSE(shared->PhraseMode());
  EXPECT_TRUE(shared->GbToBig5TablePath().ends_with("\\GBTOBig.bin"));
  EXPECT_TRUE(shared->Big5ToGbTablePath().ends_with("\\BigTOGB.bin"));
  for (const std::string& text : {std::string("ABC"), kGbZhong + kGbWen, kBigZhong + "x" + kBigWen, std::string()})
    EXPECT_EQ(game::ConvertTextCodePage(text), text);
}

TEST_F(ConverterFolder, ConvertsCharacterByCharacterInEitherDirection) {
  ASSERT_TRUE(converter.Configure(kCodePageGb2312, kCodePageBig5));
  const struct {
    std::string in, out;
  } gbToBig5[] = {
      {"A" + kGbZhong + "b " + kGbWen + kGbZi, "A" + kBigZhong + "b " + kBigWen + kBigZi},
      {kGbYi + "\xB9\xFA", kBigYi + "\xB9\xFA"},  // a character without an entry is kept
      {"A\xD6", "A\xD6"},                          // a lead byte before the end is copied alone
      {"\xD6" "A" + kGbWen, "\xD6" "A" + kBigWen}, // a lead byte before a low byte likewise
      {"\xA1\xA2" + kGbWen, "\xA1\x42" + kBigWen}, // the punctuation row, the table's first
      {"\xFF\xD0" "\xD6\xFF", "\xFF\xD0" "\xD6\xFF"},  // a lead or trail of 0xFF lies outside it
  };
  // As these cases show, a pair converts only when both bytes fall inside the table's rows. Any
  // other byte is copied alone, and the next byte is tried as a lead.
  for (const auto& c : gbToBig5) EXPECT_EQ(converter.ConvertText(c.in), c.out) << c.in;

  ASSERT_TRUE(converter.Configure(kCodePageBig5, kCodePageGb2312));
  const struct {
    std::string in, out;
  } big5ToGb[] = {
      {kBigZhong + "-" + kBigYi + kBigZi, kGbZhong + "-" + kGbYi + kGbZi},  // trails from 0x40
      {"\xA4\x3F" + kBigWen, "\xA4\x3F" + kGbWen},                          // below 0x40: single bytes
      {"\xA4\xFF" "\xFF\xA4" "\xFE\xFE", "\xA4\xFF" "\xFF\xA4" "\xFE\xFE"},  // outside the rows
  };
  for (const auto& c : big5ToGb) EXPECT_EQ(converter.ConvertText(c.in), c.out) << c.in;

  // Equal codes, a source of -1 and a source of 3 each leave 中 unchanged.
  for (const auto& [source, target] : {std::pair{1, 1}, {2, 2}, {-1, 2}, {3, 1}}) {
    converter.Configure(source, target);
    EXPECT_EQ(converter.ConvertText(kGbZhong), kGbZhong) << source << " " << target;
  }
}

TEST_F(ConverterFolder, MissingOrShortTablesLeaveTheirCharactersUnchanged) {
  std::vector<std::uint8_t> shortTable = formats::gbToBig5Table({{0xD6, 0xD0, 0xA4, 0xA4}, {0xD7, 0xD6, 0xA6, 0x72}});
  // Each row holds 94 two-byte entries starting at lead 0xA1. So 2 × 94 × (0xD7 − 0xA1) = 10152
  // bytes end just before the row of 字, and the one extra byte is half an entry.
  shortTable.resize(2 * 94 * (0xD7 - 0xA1) + 1);  // ends before the row of 字, mid-entry
  folder.write("GBTOBig.bin", shortTable);
  std::filesystem::remove(folder.path / "BigTOGB.bin");
  // Configure reports false when a table is short or missing, yet keeps what it read. 中, in an
  // earlier row, still converts while 字 does not, and with no Big5 file that direction leaves text
  // as it is.
  EXPECT_FALSE(converter.Configure(kCodePageGb2312, kCodePageBig5));
  EXPECT_EQ(converter.ConvertText(kGbZhong + kGbZi), kBigZhong + kGbZi);
  converter.Configure(kCodePageBig5, kCodePageGb2312);
  EXPECT_EQ(converter.ConvertText(kBigZhong), kBigZhong);
}

// Runs each phrase test once on binary files and once on text files.
class PhraseForms : public ConverterFolder, public ::testing::WithParamInterface<bool> {};

TEST_P(PhraseForms, TheFirstListedPhraseThatMatchesReplacesTheText) {
  writePhrases(GetParam());
  ASSERT_TRUE(converter.Configure(kCodePageGb2312, kCodePageBig5, "phrases", GetParam()));
  EXPECT_TRUE(converter.PhraseMode());
  const struct {
    std::string in, out;
  } cases[] = {
      {kGbZhong + kGbWen + kGbZi, "<ZWZ>"},
      {kGbZhong + kGbWen + "!" + kGbZhong, "<ZW>!<Z>"},
      {kGbWen + kGbZi, "<W>" + kBigZi},  // 文 lists the shorter phrase first
      {"a" + kGbYi + kGbZi, "a" + kBigYi + kBigZi},  // keys without a record convert by the table
  };
  // For 中文!中, record 0 (中文字) fails and record 1 gives <ZW>; the ! is copied, and the last 中 falls
  // through to record 2, <Z>.
  for (const auto& c : cases) EXPECT_EQ(converter.ConvertText(c.in), c.out) << c.in;
}

TEST_P(PhraseForms, PhrasesLongerThanTheirMatchGrowTheTextWithoutBound) {
  writePhrases(GetParam());
  converter.Configure(kCodePageGb2312, kCodePageBig5, "phrases", GetParam());
  std::string text, expected;
  // Each two-byte 中 becomes the three-byte <Z>, so 2000 bytes in give 3000 out.
  for (int i = 0; i < 1000; ++i) {
    text += kGbZhong;
    expected += "<Z>";
  }
  EXPECT_EQ(converter.ConvertText(text), expected);  // 1000 bytes more than the text
}

INSTANTIATE_TEST_SUITE_P(BinaryAndText, PhraseForms, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "Text"; });

TEST_F(ConverterFolder, PhraseFilesReadBothKeyColumnsIgnoringAsciiCase) {
  const std::vector<PhraseIndexEntry> index = {{"ab", "XY", 1, 4, 5}, {"cd", kBigZhong, 1, 7, 7}};
  folder.write("bin.inx", formats::phraseIndexBinary(index));
  folder.write("text.inx", formats::phraseIndexText(index));
  const std::vector<PhraseEntry> phrases = {{"g0", "b0"}, {"g1", "b1"}};
  folder.write("bin.bin", formats::phraseFileBinary(phrases));
  folder.write("text.bin", formats::phraseFileText(phrases));
  for (bool binary : {true, false}) {
    CPhraseFileAccess access(folder.path.string());
    access.SetFiles(binary ? "bin" : "text", binary);
    // The GB2312 column matches ignoring ASCII case, so AB finds the ab row, whose records run
    // from 4 to 5.
    const auto first = access.FindKey("AB", game::kGb2312Column);
    ASSERT_TRUE(first.has_value()) << binary;
    EXPECT_EQ(first->first, 4);
    EXPECT_EQ(first->last, 5);
    EXPECT_EQ(access.FindKey(kBigZhong, game::kBig5Column)->first, 7);
    // A key in one column is not found through the other, and a prefix of a key is no match.
    EXPECT_FALSE(access.FindKey("ab", game::kBig5Column).has_value());
    EXPECT_FALSE(access.FindKey("a", game::kGb2312Column).has_value());
    EXPECT_EQ(access.ReadPhrase(1)->gb2312, "g1");
    EXPECT_EQ(access.ReadPhrase(1)->big5, "b1");
    // Records are numbered from 0, so 1 is the second and 2 is past the end.
    EXPECT_FALSE(access.ReadPhrase(2).has_value());
    EXPECT_FALSE(access.ReadPhrase(-1).has_value());
    // Pointing at files that do not exist makes later lookups and reads find nothing.
    access.SetFiles("missing", binary);
    EXPECT_FALSE(access.FindKey("ab", game::kGb2312Column).has_value());
    EXPECT_FALSE(access.ReadPhrase(0).has_value());
  }
}

TEST_F(ConverterFolder, DamagedPhraseFilesGiveNoReplacement) {
  const std::vector<PhraseEntry> phrases = {{kGbZhong, "<Z>"}};
  // Builds a one-row binary index for 中 with the given record range.
  auto indexOf = [](int first, int last) {
    return formats::phraseIndexBinary({{kGbZhong, kBigZhong, 1, first, last}});
  };
  auto withoutLast = [](std::vector<std::uint8_t> bytes) {
    bytes.pop_back();
    return bytes;
  };
  std::vector<std::uint8_t> badHeader = formats::phraseFileBinary(phrases);
  badHeader[0] = 'l';
  const struct {
    const char* what;
    bool binary;
    std::vector<std::uint8_t> index, phraseFile;
  } cases[] = {
      {"an index record cut short", true, withoutLast(indexOf(0, 0)), formats::phraseFileBinary(phrases)},
      {"a range past the records", true, indexOf(1, 2000000000), formats::phraseFileBinary(phrases)},
      {"a range before the records", true, indexOf(-2000000000, -1), formats::phraseFileBinary(phrases)},
      {"a phrase record cut short", true, indexOf(0, 0), withoutLast(formats::phraseFileBinary(phrases))},
      {"another header", true, indexOf(0, 0), badHeader},
      {"an empty phrase", true, indexOf(0, 0), formats::phraseFileBinary({{"", "<E>"}})},
      {"a text key too wide", false, data_test::TextBytes("GB: " + kGbZhong + "xx Big: " + kBigZhong + " Total: 1 StartPos: 0 EndPos: 0\n"),
       formats::phraseFileText(phrases)},
      {"a text number with letters", false,
       data_test::TextBytes("GB: " + kGbZhong + " Big: " + kBigZhong + " Total: 1 StartPos: 0x EndPos: 0\n"),
       formats::phraseFileText(phrases)},
      {"a text index cut short", false, data_test::TextBytes("GB: " + kGbZhong + " Big: " + kBigZhong + " Total: 1 StartPos:"),
       formats::phraseFileText(phrases)},
      {"a text phrase too wide", false, formats::phraseIndexText({{kGbZhong, kBigZhong, 1, 0, 0}}),
       formats::phraseFileText({{kGbZhong + std::string(200, 'x'), "<Z>"}})},
      {"a text phrase file without records", false, formats::phraseIndexText({{kGbZhong, kBigZhong, 1, 0, 0}}),
       data_test::TextBytes("    only three words\n")},
  };
  for (const auto& c : cases) {
    folder.write("damaged.inx", c.index);
    folder.write("damaged.bin", c.phraseFile);
    converter.Configure(kCodePageGb2312, kCodePageBig5, "damaged", c.binary);
    // Each case rewrites the same two files and reconfigures. 中 must still convert by the table
    // with the a copied, showing that the damaged files gave no phrase.
    EXPECT_EQ(converter.ConvertText(kGbZhong + "a"), kBigZhong + "a") << c.what;
  }
}

TEST(ConvertedText, IsDrawnAsTheEngineDrawsTheConvertedText) {
  testing_support::EngineSession engine;
  ASSERT_TRUE(engine.started);
  ASSERT_EQ(QxFontCreate("DejaVu Sans", 12, 16), 1);
  // Makes a 64-by-24 sprite, fills frame 0 and runs the drawing. It then copies 24 rows of the
  // locked frame at the engine's pitch before destroying the sprite.
  auto picture = [](auto draw) {
    QxSpriteCreateBegin(0);
    QxSpriteCreateSetBlank(1, 1, 1, 64, 24);
    const QxSpriteHandle sprite = QxSpriteCreateEnd(0);
    QxSpriteFrameFill(sprite, 0, 0, 0, 0);
    draw(sprite);
    const auto* pixels = static_cast<const std::uint8_t*>(QxSpriteFrameLock(sprite, 0));
    std::vector<std::uint8_t> bytes(pixels, pixels + 24 * QxSpriteGetLockPitch());
    QxSpriteFrameUnlock(sprite, 0);
    QxSpriteDestroy(sprite);
    return bytes;
  };
  const auto blank = picture([](QxSpriteHandle) {});
  const auto direct = picture([](QxSpriteHandle s) { QxSpriteFrameDrawText(s, 0, 2, 20, "Hi", 248, 0, 0); });
  const auto converted = picture([](QxSpriteHandle s) { game::DrawConvertedText(s, 0, 2, 20, "Hi", 248, 0, 0); });
  // Direct drawing must change pixels; otherwise the equality below would prove nothing.
  EXPECT_NE(direct, blank);
  EXPECT_EQ(converted, direct);
  // A null text draws nothing and leaves the picture blank.
  EXPECT_EQ(picture([](QxSpriteHandle s) { game::DrawConvertedText(s, 0, 2, 20, nullptr, 248, 0, 0); }), blank);
}

}  // namespace
