// The player's settings: four movement keys, music and sound volumes, two levels, two
// switches and two further values, kept in "GhSys.cfg" in the working folder. The file is
// an int32 block length (26) followed by the 26-byte block:
//   0 "SCFG", 4 int32 version 0x100, 8..11 the four key codes, 12 int16 music volume,
//   14 int16 sound volume, 16 int16 level A (3000 - 20 x level), 18 switch A, 19 switch B,
//   20 float32 level B (1000 + 20 x level), 24 value C, 25 value D.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace game {

class CdMusic;

class CSystemConfig {
 public:
  static constexpr const char* kFileName = "GhSys.cfg";
  // Written first and renamed over the file once complete.
  static constexpr const char* kTemporaryFileName = "GhSys.cfg.new";
  static constexpr int kBlockSize = 26;

  // Reads the file when it holds a valid block, else takes the defaults. The volumes reach
  // the music player (which may be null) either way.
  explicit CSystemConfig(CdMusic* music);
  // Writes the file.
  ~CSystemConfig();
  CSystemConfig(const CSystemConfig&) = delete;
  CSystemConfig& operator=(const CSystemConfig&) = delete;

  void SetDefaults();
  // Writes the length and the block to a temporary file and renames it over "GhSys.cfg", so
  // a failed write keeps the previous file; false on failure.
  bool WriteFile() const;

  void SetMusicVolume(int volume);
  void SetSoundVolume(int volume);
  int MusicVolume() const { return musicVolume_; }
  int SoundVolume() const { return soundVolume_; }

  // Level A is kept as 3000 - 20 x level, level B as 1000 + 20 x level (levels 0..100).
  int GetLevelA() const { return (3000 - levelA_) / 20; }
  void SetLevelA(int level) { levelA_ = static_cast<std::int16_t>(3000 - 20 * level); }
  float GetLevelB() const { return (levelB_ - 1000.0f) * 0.05f; }
  void SetLevelB(int level) { levelB_ = static_cast<float>(1000 + level * 2000 / 100); }
  std::int16_t StoredLevelA() const { return levelA_; }
  float StoredLevelB() const { return levelB_; }

  // The 26-byte block of the current settings.
  std::vector<std::uint8_t> Pack() const;
  // Takes every field of a block with the magic "SCFG" and version 0x100; false, taking
  // nothing, for any other block.
  bool Unpack(const std::vector<std::uint8_t>& block);

  // Movement key codes (virtual-key numbers): forward, back, left, right.
  std::array<std::uint8_t, 4> keys{'W', 'S', 'A', 'D'};
  std::uint8_t switchA = 1;
  std::uint8_t switchB = 1;
  std::uint8_t valueC = 2;
  std::uint8_t valueD = 2;
  // Set by the game object from its rendering path; not stored in the file.
  int softwareRendering = 0;

 private:
  // The block of "GhSys.cfg", or nothing when the file is missing or its length field is not
  // the block size or the bytes run short.
  static std::optional<std::vector<std::uint8_t>> ReadBlock();

  CdMusic* music_;
  std::int16_t musicVolume_ = 30;
  std::int16_t soundVolume_ = 30;
  std::int16_t levelA_ = 2000;
  float levelB_ = 2000.0f;
};

}  // namespace game
