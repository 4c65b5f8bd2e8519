/*
 * Tests how CSystemConfig loads, defaults and saves GhSys.cfg in the test's temporary folder. The
 * file is a 4-byte length, then a 26-byte block: magic, version, four keys, two 16-bit volumes, a
 * 16-bit stored level A, two switches, a float stored level B and two byte values. A wrong length,
 * magic or version gives the defaults. When handed a CdMusic, the config passes the loaded volumes
 * to it; nullptr is accepted. Saving goes through a temporary file, so a failed write leaves the
 * previous file as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/data/system_config.h"
#include "game/flow/cd_music.h"
#include "temp_folder.h"
#include "tools/formats/binary_writer.h"

using game::CSystemConfig;
using testing_support::TempFolder;

namespace {

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A settings file: the length field, then the block as given.
std::vector<std::uint8_t> settingsFile(std::int32_t length, const std::vector<std::uint8_t>& block) {
  formats::BinaryWriter writer;
  writer.i32(length);
  writer.bytes(std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
  return writer.data();
}

// A valid block whose every field differs from the defaults.
std::vector<std::uint8_t> customBlock(const char* magic = "SCFG", std::int32_t version = 0x100) {
  formats::BinaryWriter writer;
  writer.bytes(std::string_view(magic, 4)).i32(version);
  writer.u8(0x26).u8(0x28).u8(0x25).u8(0x27);  // the arrow keys
  writer.u16(70).u16(0).u16(1400).u8(0).u8(1).f32(2600.0f).u8(5).u8(9);
  return writer.data();
}

struct SettingsFolder : ::testing::Test {
  TempFolder folder{true};
  game::CdMusic music;
};

void expectDefaults(const CSystemConfig& config, const game::CdMusic& music) {
  EXPECT_EQ(config.keys, (std::array<std::uint8_t, 4>{'W', 'S', 'A', 'D'}));
  EXPECT_EQ(config.MusicVolume(), 30);
  EXPECT_EQ(config.SoundVolume(), 30);
  EXPECT_EQ(config.StoredLevelA(), 2000);
  EXPECT_EQ(config.GetLevelA(), 50);
  EXPECT_EQ(config.StoredLevelB(), 2000.0f);
  EXPECT_EQ(config.switchA, 1);
  EXPECT_EQ(config.switchB, 1);
  EXPECT_EQ(config.valueC, 2);
  EXPECT_EQ(config.valueD, 2);
  EXPECT_EQ(config.softwareRendering, 0);
  EXPECT_EQ(music.MusicVolume(), 30);
  EXPECT_EQ(music.SoundVolume(), 30);
}

TEST_F(SettingsFolder, AFirstRunTakesTheDefaultsAndLeavesTheThirtyByteFile) {
  {
    CSystemConfig config(&music);
    expectDefaults(config, music);
  }
  const std::vector<std::uint8_t> expected = {
      0x1A, 0, 0, 0, 'S', 'C', 'F', 'G', 0x00, 0x01, 0, 0, 'W', 'S', 'A', 'D',
      30, 0, 30, 0, 0xD0, 0x07, 1, 1, 0x00, 0x00, 0xFA, 0x44, 2, 2};
  EXPECT_EQ(fileBytes(folder.path / "GhSys.cfg"), expected);
  // Saving through the temporary file leaves no temporary file behind.
  EXPECT_FALSE(std::filesystem::exists(folder.path / CSystemConfig::kTemporaryFileName));
}

TEST_F(SettingsFolder, TheFileIsReadBackWholeAndItsVolumesReachTheMusicPlayer) {
  folder.write("GhSys.cfg", settingsFile(26, customBlock()));
  CSystemConfig config(&music);
  EXPECT_EQ(config.keys, (std::array<std::uint8_t, 4>{0x26, 0x28, 0x25, 0x27}));
  EXPECT_EQ(config.MusicVolume(), 70);
  EXPECT_EQ(config.SoundVolume(), 0);
  // 1400 gives (3000 - 1400) / 20 = 80; likewise 2600 gives (2600 - 1000) / 20 = 80.
  EXPECT_EQ(config.GetLevelA(), 80);
  EXPECT_EQ(config.switchA, 0);
  EXPECT_EQ(config.switchB, 1);
  EXPECT_FLOAT_EQ(config.GetLevelB(), 80.0f);
  EXPECT_EQ(config.valueC, 5);
  EXPECT_EQ(config.valueD, 9);
  EXPECT_EQ(music.MusicVolume(), 70);
  EXPECT_EQ(music.SoundVolume(), 0);
}

TEST_F(SettingsFolder, ChangesSurviveTheNextRun) {
  {
    CSystemConfig config(&music);
    config.keys = {'I', 'K', 'J', 'L'};
    config.SetMusicVolume(12);
    config.SetLevelA(10);
    config.SetLevelB(33);
    config.switchB = 0;
  }
  // The first config had saved its changes by the end of its block; this one, with no music
  // player, reads them back, level B 33 stored as 1660.
  CSystemConfig again(nullptr);
  EXPECT_EQ(again.keys, (std::array<std::uint8_t, 4>{'I', 'K', 'J', 'L'}));
  EXPECT_EQ(again.MusicVolume(), 12);
  EXPECT_EQ(again.GetLevelA(), 10);
  EXPECT_EQ(again.StoredLevelB(), 1660.0f);
  EXPECT_EQ(again.switchB, 0);
}

TEST_F(SettingsFolder, LevelsStoreAndReadBackAsTheirFormulasSay) {
  CSystemConfig config(nullptr);
  struct Case {
    int level;
    std::int16_t storedA;
    float storedB;
  };
  // The cases fit stored A = 3000 - 20 × level and stored B = 1000 + 20 × level, e.g. 33 gives
  // 2340 and 1660, and the getters turn each back into the level.
  for (const Case& c : {Case{0, 3000, 1000.0f}, Case{100, 1000, 3000.0f}, Case{33, 2340, 1660.0f},
                        Case{50, 2000, 2000.0f}, Case{1, 2980, 1020.0f}}) {
    config.SetLevelA(c.level);
    config.SetLevelB(c.level);
    EXPECT_EQ(config.StoredLevelA(), c.storedA) << c.level;
    EXPECT_EQ(config.GetLevelA(), c.level) << c.level;
    EXPECT_EQ(config.StoredLevelB(), c.storedB) << c.level;
    EXPECT_EQ(config.GetLevelB(), static_cast<float>(c.level)) << c.level;
  }
}

TEST_F(SettingsFolder, DamagedFilesGiveTheDefaults) {
  const std::vector<std::uint8_t> block = customBlock();
  const std::vector<std::uint8_t> shortBlock(block.begin(), block.begin() + 20);
  std::vector<std::uint8_t> longBlock = block;
  longBlock.push_back(0);
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"a partial length field", {0x1A, 0}},
      {"the length alone", settingsFile(26, {})},
      {"fewer bytes than the length says", settingsFile(26, shortBlock)},
      {"a length of 25", settingsFile(25, block)},
      {"a length of 27", settingsFile(27, longBlock)},
      {"a negative length", settingsFile(-1, block)},
      {"a huge length", settingsFile(0x7FFFFFFF, block)},
      {"another magic", settingsFile(26, customBlock("SCFH"))},
      {"another version", settingsFile(26, customBlock("SCFG", 0x101))},
  };
  // Each case overwrites the file; unless the length is exactly 26, the block is complete and
  // magic and version match, every field and both music volumes come out as defaults.
  for (const auto& c : cases) {
    std::ofstream(folder.path / "GhSys.cfg", std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    CSystemConfig config(&music);
    SCOPED_TRACE(c.what);
    expectDefaults(config, music);
  }
}

TEST_F(SettingsFolder, AFailedWriteKeepsThePreviousFile) {
  folder.write("GhSys.cfg", settingsFile(26, customBlock()));
  const auto previous = fileBytes(folder.path / "GhSys.cfg");
  // A folder in the temporary file's place makes the write fail.
  std::filesystem::create_directory(folder.path / CSystemConfig::kTemporaryFileName);
  CSystemConfig config(&music);
  config.SetMusicVolume(1);
  // With a folder taking the temporary file's name, WriteFile answers false and GhSys.cfg keeps
  // its old bytes.
  EXPECT_FALSE(config.WriteFile());
  EXPECT_EQ(fileBytes(folder.path / "GhSys.cfg"), previous);
}

}  // namespace
