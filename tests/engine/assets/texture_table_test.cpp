// Textures loaded by name and shared through the 1024-entry table.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/debug_trace.h"
#include "engine/core/qx_unloadable.h"
#include "platform/display_result.h"
#include "texture_fixture.h"
#include "tools/formats/qxo_writer.h"

namespace {

using texture_test::systemPixel;

class TextureTable : public texture_test::TextureSession {};

TEST_F(TextureTable, TheSameNameSharesOneRecordWhateverItsCase) {
  writeLbt("stone", 8, 4);
  QxTextureRecord* first = QxTextureLoad("stone", 0, 0, 0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->name, "stone");
  EXPECT_EQ(QxTextureLoad("STONE", 0, 0, 0, 0), first);
  EXPECT_EQ(QxTextureLoad(".\\texture\\Stone.lbt", 1, 9, 9, 9), first) << "key options are not compared";
  EXPECT_EQ(first->refCount, 3);
  EXPECT_EQ(QxTextureCount(), 1);
  for (int i = 0; i < 3; ++i) QxTextureRelease(first);
  EXPECT_EQ(QxTextureCount(), 0);
  EXPECT_EQ(QxTextureFind("stone"), nullptr);
}

TEST_F(TextureTable, APackageMemberWinsOverALooseFile) {
  write("texture/pack.qxo", formats::qxoPackage({{"stone.bmp", formats::bmpImage(picture8(8, 2))}}));
  writeLbt("stone", 16, 16);
  QxPackageOpenTexture("pack");
  const QxTextureRecord* texture = QxTextureLoad("stone", 0, 0, 0, 0);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 8);
  EXPECT_EQ(texture->height, 2);
}

// A texture is told where it is read when no form of it loads: missing, or cut inside its file,
// once a run however often it is read. A scene's package that is not there, tried first, is not
// told while the texture lies loose, nor is a texture the caller can do without.
TEST_F(TextureTable, ATextureMissingOrCutIsToldOnceARunAndOneFoundLooseIsNot) {
  auto& told = session_->boxes.boxes;
  std::vector<std::uint8_t> half = formats::lbtImage(picture8(8, 4));
  half.resize(half.size() / 2);
  write("texture/half.lbt", half);
  writeLbt("stone", 8, 4);
  {
    const QxOptionalFiles tried;
    QxPackageOpenTexture("a00");
  }
  EXPECT_NE(QxTextureLoad("stone", 0, 0, 0, 0), nullptr);
  EXPECT_TRUE(told.empty());
  {
    const QxOptionalFiles canDoWithout;
    EXPECT_EQ(QxTextureLoad("gone", 0, 0, 0, 0), nullptr);
  }
  EXPECT_TRUE(told.empty());
  for (int read = 0; read < 2; ++read) {
    EXPECT_EQ(QxTextureLoad("half", 0, 0, 0, 0), nullptr);
    EXPECT_EQ(QxTextureLoad("gone", 0, 0, 0, 0), nullptr);
  }
  std::vector<std::string> texts;
  for (const auto& box : told) texts.push_back(box.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Error to load texture\\half.lbt!", "Error to load texture\\gone!"}));
}

// Where each texture of a scene's package comes from when the package is damaged, with a loose
// texture of every name but "e" beside it: a name the package lists is read from it or not at
// all, and only a name it does not list is looked for loose. The package is told once a run
// (never the names of its members), and a name found nowhere is told by the package where its
// directory may have dropped it, else by its own name.
TEST_F(TextureTable, ADamagedPackageIsToldOnceAndTheNamesItListsAreNotLookedForLoose) {
  auto& told = session_->boxes.boxes;
  const std::vector<std::uint8_t> whole = formats::qxoPackage({{"a.lbt", formats::lbtImage(picture8(8, 2))},
                                                               {"b.lbt", formats::lbtImage(picture8(8, 2))},
                                                               {"c.lbt", formats::lbtImage(picture8(8, 2))}});
  for (const char* loose : {"a", "b", "c", "d"}) writeLbt(loose, 16, 2);
  auto word = [&whole](std::size_t at, std::uint32_t value) {
    std::vector<std::uint8_t> bytes = whole;
    std::memcpy(&bytes[at], &value, sizeof value);
    return bytes;
  };
  constexpr std::size_t kEntry1Offset = 16 + 44 + 36;
  const std::string package = "Error to load texture\\pack.qxo!", e = "Error to load texture\\e!";
  struct Case {
    const char* why;
    std::vector<std::uint8_t> bytes;  // none: no package
    std::string from;                 // of "a" to "e": p package, l loose, - none
    std::vector<std::string> told;
  } cases[] = {
      {"whole", whole, "pppl-", {e}},
      {"count 0xffff", word(12, 0xFFFF), "---l-", {package}},
      {"count one more than it lists", word(12, 4), "---l-", {package}},
      {"an entry into the directory", word(kEntry1Offset, 40), "-lll-", {package}},
      {"an entry beyond the file", word(kEntry1Offset, 0xF0000000), "p-pl-", {package, e}},
      {"count made smaller", word(12, 2), "ppll-", {package}},
      {"magic in capitals", word(0, 0x204F5851), "llll-", {package}},
      {"missing", {}, "llll-", {package}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("texture/pack.qxo");
    if (!c.bytes.empty()) write("texture/pack.qxo", c.bytes);
    QxPackageOpenTexture("pack");
    std::string from;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
      QxTextureRecord* texture = QxTextureLoad(name, 0, 0, 0, 0);
      from += !texture ? '-' : texture->width == 8 ? 'p' : 'l';
      if (texture) QxTextureRelease(texture);
    }
    EXPECT_EQ(from, c.from) << c.why;
    std::vector<std::string> texts;
    for (const auto& box : told) texts.push_back(box.text);
    EXPECT_EQ(texts, c.told) << c.why;
    told.clear();
    QxForgetFilesToldOnce();  // each case as a run of its own
  }
  // Opened again in the same run, a damaged package is not told again.
  write("texture/pack.qxo", word(12, 0xFFFF));
  for (int opened = 0; opened < 2; ++opened) {
    QxPackageOpenTexture("pack");
    EXPECT_EQ(QxTextureLoad("a", 0, 0, 0, 0), nullptr);
  }
  EXPECT_EQ(told.size(), 1u);
}

TEST_F(TextureTable, ABareNameEndingInTwoDigitsLoadsThatImageOfTheList) {
  std::vector<std::vector<std::uint8_t>> images;
  for (int width : {2, 4, 8, 16}) images.push_back(formats::lbtImage(picture8(width, 2)));
  images[1] = formats::bmpImage(picture8(4, 2));
  write("texture/flame.lst", formats::imageList(images));
  const QxTextureRecord* fourth = QxTextureLoad("flame03", 0, 0, 0, 0);
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(fourth->width, 16);
  EXPECT_STREQ(fourth->name, "flame03");
  const QxTextureRecord* second = QxTextureLoad("flame01", 0, 0, 0, 0);
  ASSERT_NE(second, nullptr) << "a .BMP inside the list";
  EXPECT_EQ(second->width, 4);
  EXPECT_EQ(QxTextureLoad("flame04", 0, 0, 0, 0), nullptr) << "past the list's count";
}

// A list image that cannot be read is told by the file the search found: the list named without
// the image's two digits, or the file itself when its name ends in none.
TEST_F(TextureTable, AListImageThatCannotBeReadIsToldByTheFileFound) {
  const std::vector<std::uint8_t> list = formats::imageList({formats::lbtImage(picture8(2, 2))});
  for (const char* file : {"texture/flame.lst", "texture/x.lst", "texture/stone.lst"}) write(file, list);
  auto& told = session_->boxes.boxes;
  for (const char* name : {"flame04", "x.lst", "stone.lst"}) EXPECT_EQ(QxTextureLoad(name, 0, 0, 0, 0), nullptr) << name;
  std::vector<std::string> texts;
  for (const auto& box : told) texts.push_back(box.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Error to load texture\\flame.lst!", "Error to load texture\\x.lst!",
                                              "Error to load texture\\stone.lst!"}));
}

TEST_F(TextureTable, MipmappedLoadsTakeTheLevelsAsked) {
  std::vector<formats::Picture> levels;
  for (int k = 0; k < 5; ++k) levels.push_back(picture8(32 >> k, 32 >> k));
  write("texture/water.lbm", formats::lbmImage(levels));
  struct Case {
    int first, count, expectLevels, expectWidth;
  };
  for (const Case& c : {Case{1, 0, 4, 16}, Case{0, 2, 2, 32}, Case{9, 0, 1, 2}, Case{3, 7, 2, 4}}) {
    QxTextureRecord* texture = QxTextureLoadMipmapped("water", c.first, c.count, 0, 0, 0, 0);
    ASSERT_NE(texture, nullptr) << c.first << " " << c.count;
    EXPECT_EQ(texture->mipLevels, c.expectLevels) << c.first << " " << c.count;
    EXPECT_EQ(texture->width, c.expectWidth);
    ASSERT_EQ(texture->system.size(), static_cast<std::size_t>(c.expectLevels));
    for (int k = 0; k < c.expectLevels; ++k) EXPECT_EQ(texture->system[static_cast<std::size_t>(k)]->surface().width(), c.expectWidth >> k);
    QxTextureRelease(texture);
  }
  EXPECT_EQ(QxTextureLoadMipmapped("stone", 0, 0, 0, 0, 0, 0), nullptr) << "no such .LBM";
}

// The header's size is checked against the levels in the file, and against the largest
// texture side, before any surface is made: nothing is allocated from the stated size.
TEST_F(TextureTable, MipmappedFilesStatingSizesTheirBytesDoNotHoldAreRefusedBeforeAnySurface) {
  std::vector<formats::Picture> levels;
  for (int k = 0; k < 3; ++k) levels.push_back(picture8(8 >> k, 8 >> k));
  write("texture/huge.lbm", formats::lbmImage(levels, {16384, 16384}));
  write("texture/wide.lbm", formats::lbmImage(levels, {0x40000000, 8}));
  write("texture/thin.lbm", formats::lbmImage({picture8(8192, 1)}));  // its pixels are there, its width too large
  const int made = platform::displayCallCount(platform::DisplayCall::CreateOffscreen);
  for (const char* name : {"huge", "wide", "thin"}) {
    for (int first : {0, 1})
      EXPECT_EQ(QxTextureLoadMipmapped(name, first, 0, 0, 0, 0, 0), nullptr) << name << " from level " << first;
    EXPECT_EQ(QxTextureLoad(name, 0, 0, 0, 0), nullptr) << name;
  }
  EXPECT_EQ(platform::displayCallCount(platform::DisplayCall::CreateOffscreen), made);
  EXPECT_EQ(QxTextureCount(), 0);
  write("texture/fine.lbm", formats::lbmImage(levels));
  EXPECT_NE(QxTextureLoadMipmapped("fine", 0, 0, 0, 0, 0, 0), nullptr);
}

TEST_F(TextureTable, The1025thTextureIsRefused) {
  std::vector<std::string> traces;
  platform::setDebugTraceSink([&](const std::string& text) { traces.push_back(text); });
  for (int i = 0; i < kQxTextureTableSize; ++i) ASSERT_NE(QxTextureCreateBlank(1, 1, 0, 0, 0, 0), nullptr) << i;
  writeLbt("stone", 4, 4);
  EXPECT_EQ(QxTextureLoad("stone", 0, 0, 0, 0), nullptr);
  platform::setDebugTraceSink({});
  EXPECT_EQ(traces, std::vector<std::string>{"No more texture available."});
  EXPECT_EQ(QxTextureCount(), kQxTextureTableSize);
  EXPECT_EQ(QxTextureFind("stone"), nullptr);
}

TEST_F(TextureTable, ANameThatDoesNotFitTheNameFieldIsRefused) {
  const std::string longest(23, 'a');
  writeLbt(longest, 4, 4);
  writeLbt(longest + "b", 4, 4);
  EXPECT_NE(QxTextureLoad(longest, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(QxTextureLoad(longest + "b", 0, 0, 0, 0), nullptr);
  EXPECT_EQ(QxTextureLoadMipmapped(longest + "b", 0, 0, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(QxTextureCount(), 1);
}

TEST_F(TextureTable, MissingAndDamagedFilesLoadNothing) {
  const std::vector<std::uint8_t> whole = formats::lbtImage(picture8(8, 8));
  write("texture/short.lbt", {whole.begin(), whole.end() - 5});
  write("texture/odd.lbt", {'L', 'B', 'X', 0, 1, 0, 0, 0});
  for (const char* name : {"nothing", "short", "odd", ""}) EXPECT_EQ(QxTextureLoad(name, 0, 0, 0, 0), nullptr) << name;
  EXPECT_EQ(QxTextureCount(), 0);
}

TEST_F(TextureTable, LightmapPagesAllCarryTheBareName) {
  std::vector<formats::LightMapPage> pages(2);
  for (auto& page : pages) {
    page.size = 4;
    page.pixels.assign(4 * 4 * 3, 0);
    page.pixels[0] = 0xFF;  // blue of the first pixel
  }
  write("texture/level1.lmp", formats::lmpFile(pages));
  std::string name = "level1";
  std::vector<QxTextureRecord*> loaded;
  ASSERT_EQ(QxLightMapLoad(name, loaded), 1);
  EXPECT_EQ(name, "level1.LMP");
  ASSERT_EQ(loaded.size(), 2u);
  for (const QxTextureRecord* page : loaded) {
    EXPECT_STREQ(page->name, "level1");
    EXPECT_EQ(systemPixel(*page, 0, 0), QxColorPackTexture(0, 0, 255));
  }
  std::string missing = "level2";
  EXPECT_EQ(QxLightMapLoad(missing, loaded), 0);
}

}  // namespace
