// The "Talk Data" section of a save file: the talk variables by name with their values.
#include <array>
#include <cstring>
#include <utility>

#include "game/components/byte_cursor.h"
#include "game/data/little_endian.h"
#include "game/talk/talk_player_base.h"

namespace game {
namespace {

// "Talk Data" and its terminator.
constexpr char kTalkDataTag[10] = "Talk Data";
constexpr std::size_t kTalkDataTagBytes = sizeof(kTalkDataTag);
// A length byte and an int32 value around each name.
constexpr long kTalkDataEntryMinBytes = 5;

bool ReadTalkDataBytes(std::FILE* file, void* out, std::size_t count) {
  return std::fread(out, 1, count, file) == count;
}

bool ReadTalkDataI32(std::FILE* file, std::int32_t& value) {
  std::array<std::uint8_t, 4> field;
  if (!ReadTalkDataBytes(file, field.data(), field.size())) return false;
  value = ByteCursor(field).I32();
  return true;
}

// The bytes from the file's position to its end, or -1 when the file cannot tell.
long TalkDataBytesLeft(std::FILE* file) {
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(file);
  if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return -1;
  return end - here;
}

}  // namespace

std::vector<std::uint8_t> CBaseTalkPlayer::TalkDataBytes() const {
  std::vector<std::uint8_t> bytes(kTalkDataTag, kTalkDataTag + kTalkDataTagBytes);
  le::PutI32(bytes, static_cast<std::int32_t>(variables_.size()));
  for (const auto& [name, variable] : variables_) {
    const std::size_t length = name.size() % 256;
    bytes.push_back(static_cast<std::uint8_t>(length));
    bytes.insert(bytes.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length));
    le::PutI32(bytes, variable->Evaluate());
  }
  return bytes;
}

int CBaseTalkPlayer::SaveVariables(std::FILE* file) {
  const std::vector<std::uint8_t> bytes = TalkDataBytes();
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0)
    return -1;
  return static_cast<int>(bytes.size());
}

int CBaseTalkPlayer::LoadVariables(std::FILE* file) {
  if (!file) return 0;
  char tag[kTalkDataTagBytes];
  if (!ReadTalkDataBytes(file, tag, sizeof(tag)) || std::memcmp(tag, kTalkDataTag, sizeof(tag)) != 0) return 0;
  std::int32_t count = 0;
  if (!ReadTalkDataI32(file, count) || count < 0) return 0;
  const long left = TalkDataBytesLeft(file);
  if (left < 0 || count > left / kTalkDataEntryMinBytes) return 0;

  // The whole section is read before any variable changes.
  std::vector<std::pair<std::string, std::int32_t>> entries;
  std::size_t read = kTalkDataTagBytes + 4;
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint8_t length = 0;
    char name[kMaxTalkVariableName + 1] = {};
    std::int32_t value = 0;
    if (!ReadTalkDataBytes(file, &length, 1) || !ReadTalkDataBytes(file, name, length) ||
        !ReadTalkDataI32(file, value))
      return 0;
    entries.emplace_back(std::string(name), value);  // a name ends at its first NUL
    read += kTalkDataEntryMinBytes + length;
  }
  for (auto& [name, value] : entries) {
    CVarExpr* variable = FindVariable(name);
    if (!variable) {
      auto created = std::make_unique<CVarExpr>(name);
      variable = created.get();
      AddVariable(name, std::move(created));
    }
    variable->Assign(value);
  }
  return static_cast<int>(read);
}

}  // namespace game
