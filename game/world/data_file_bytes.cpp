/*
 * Loads a whole data file through the platform file opener, and writes one by way of a temporary
 * file that is renamed into place, deleting the temporary when writing, closing or renaming fails.
 */
#include "game/world/data_file_bytes.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/files.h"

namespace game {

std::optional<std::vector<std::uint8_t>> ReadDataFileBytes(std::string_view name) {
  std::FILE* file = platform::openFile(name, "rb");
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t block[4096];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
  // fread returning 0 means end or error; ferror tells them apart so a partly read file gives
  // none.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

bool ReplaceDataFile(std::string_view name, std::span<const std::uint8_t> bytes) {
  const std::string temporaryName = std::string(name) + ".tmp";
  std::FILE* file = platform::openFile(temporaryName, "wb");
  if (!file) return false;
  // Empty data skip fwrite and count as written; the close result is checked because buffered
  // bytes reach the file there.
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
