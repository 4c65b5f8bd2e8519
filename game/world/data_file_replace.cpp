#include "game/world/data_file_replace.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/files.h"

namespace game {

bool ReplaceDataFile(std::string_view name, std::span<const std::uint8_t> bytes) {
  const std::string temporaryName = std::string(name) + ".tmp";
  std::FILE* file = platform::openFile(temporaryName, "wb");
  if (!file) return false;
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  const std::string temporary = platform::resolvePathForWrite(temporaryName);
  std::error_code error;
  if (written && closed) {
    std::filesystem::rename(temporary, platform::resolvePathForWrite(name), error);
    if (!error) return true;
  }
  std::filesystem::remove(temporary, error);
  return false;
}

}  // namespace game
