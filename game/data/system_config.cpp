/*
 * Loads and saves the settings block. The constructor reads GhSys.cfg through ReadBlock and
 * Unpack, falling back to the defaults. The volume setters store each volume and pass it to the
 * music player. The destructor packs the current fields and writes them through a temporary file.
 * Pack and Unpack must keep the same field order and widths, 26 bytes in all.
 */
#include "game/data/system_config.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/components/byte_cursor.h"
#include "game/data/little_endian.h"
#include "game/flow/game_services.h"
#include "platform/files.h"

namespace game {

namespace {
constexpr char kSettingsMagic[4] = {'S', 'C', 'F', 'G'};
constexpr std::int32_t kSettingsVersion = 0x100;
}  // namespace

CSystemConfig::CSystemConfig(CdMusic* music) : music_(music) {
  const auto block = ReadBlock();
  // A missing file, a wrong length field, a short read, or a bad magic or version all end in
  // SetDefaults.
  if (!block || !Unpack(*block)) {
    SetDefaults();
    return;
  }
  // The volumes read from the file go to the player too, so that the music plays as saved.
  SetMusicVolume(musicVolume_);
  SetSoundVolume(soundVolume_);
}

CSystemConfig::~CSystemConfig() { WriteFile(); }

void CSystemConfig::SetDefaults() {
  keys = {'W', 'S', 'A', 'D'};
  SetMusicVolume(30);
  SetSoundVolume(30);
  SetLevelA(50);
  switchA = 1;
  switchB = 1;
  // Level B here gives 1000 + 50 x 2000 / 100 = 2000, and level A above gives 3000 - 20 x 50 =
  // 2000, both equal to the member initialisers.
  SetLevelB(50);
  valueC = 2;
  valueD = 2;
}

void CSystemConfig::SetMusicVolume(int volume) {
  musicVolume_ = static_cast<std::int16_t>(volume);
  if (music_) SetMusicPlayerMusicVolume(*music_, volume);
}

void CSystemConfig::SetSoundVolume(int volume) {
  soundVolume_ = static_cast<std::int16_t>(volume);
  if (music_) SetMusicPlayerSoundVolume(*music_, volume);
}

std::vector<std::uint8_t> CSystemConfig::Pack() const {
  // 4 magic + 4 version + 4 keys + 3 x 2 int16 + 2 switches + 4 float + 2 values = 26 bytes, which
  // is kBlockSize.
  std::vector<std::uint8_t> bytes(kSettingsMagic, kSettingsMagic + 4);
  le::PutI32(bytes, kSettingsVersion);
  bytes.insert(bytes.end(), keys.begin(), keys.end());
  le::PutU16(bytes, static_cast<std::uint16_t>(musicVolume_));
  le::PutU16(bytes, static_cast<std::uint16_t>(soundVolume_));
  le::PutU16(bytes, static_cast<std::uint16_t>(levelA_));
  bytes.push_back(switchA);
  bytes.push_back(switchB);
  // The float goes out as its 32-bit pattern, which Unpack reads back with bit_cast.
  le::PutF32(bytes, levelB_);
  bytes.push_back(valueC);
  bytes.push_back(valueD);
  return bytes;
}

bool CSystemConfig::Unpack(const std::vector<std::uint8_t>& block) {
  // The size is checked first, so every later cursor read lies within the 26 bytes.
  if (block.size() != kBlockSize) return false;
  ByteCursor cursor(block);
  std::array<std::uint8_t, 4> magic;
  cursor.Bytes(magic);
  // Magic and version are compared before any member is written, so a refused block leaves the
  // settings as they were.
  if (std::memcmp(magic.data(), kSettingsMagic, 4) != 0 || cursor.I32() != kSettingsVersion) return false;
  cursor.Bytes(keys);
  musicVolume_ = cursor.I16();
  soundVolume_ = cursor.I16();
  levelA_ = cursor.I16();
  // Read in file order: the two switches at bytes 18 and 19, level B at byte 20, then the two
  // values at 24 and 25.
  std::array<std::uint8_t, 2> switches, values;
  cursor.Bytes(switches);
  levelB_ = std::bit_cast<float>(cursor.U32());
  cursor.Bytes(values);
  switchA = switches[0];
  switchB = switches[1];
  valueC = values[0];
  valueD = values[1];
  return true;
}

std::optional<std::vector<std::uint8_t>> CSystemConfig::ReadBlock() {
  std::FILE* file = platform::openFile(kFileName, "rb");
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> length(4);
  std::vector<std::uint8_t> block(kBlockSize);
  // Each step runs only if the one before succeeded: the length must be exactly 26 before the
  // block is read. The file is closed on every path.
  const bool complete = std::fread(length.data(), 1, 4, file) == 4 && ByteCursor(length).I32() == kBlockSize &&
                        std::fread(block.data(), 1, block.size(), file) == block.size();
  std::fclose(file);
  if (!complete) return std::nullopt;
  return block;
}

bool CSystemConfig::WriteFile() const {
  std::vector<std::uint8_t> length;
  le::PutI32(length, kBlockSize);
  const auto block = Pack();

  std::FILE* file = platform::openFile(kTemporaryFileName, "wb");
  if (!file) return false;
  const bool written = std::fwrite(length.data(), 1, length.size(), file) == length.size() &&
                       std::fwrite(block.data(), 1, block.size(), file) == block.size();
  const bool closed = std::fclose(file) == 0;
  // The temporary path is resolved here because the rename and the clean-up both need it.
  const std::string temporary = platform::resolvePathForWrite(kTemporaryFileName);
  std::error_code error;
  // GhSys.cfg is replaced only when both writes and the close succeeded and the rename reports no
  // error.
  if (written && closed) {
    std::filesystem::rename(temporary, platform::resolvePathForWrite(kFileName), error);
    if (!error) return true;
  }
  // Reached after a failed write, close or rename; the error of the remove itself is ignored.
  std::filesystem::remove(temporary, error);
  return false;
}

}  // namespace game
