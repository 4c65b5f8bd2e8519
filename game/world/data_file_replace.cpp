/*
 * Replaces data files in two phases: every temporary file is written and closed first, then each
 * is renamed over its target in list order. ReplaceDataFile copies its bytes into a one-entry list
 * and takes the same path.
 */
#include "game/world/data_file_replace.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/files.h"

namespace game {

namespace {

std::string ReplacementTemporaryName(std::string_view name) { return std::string(name) + ".tmp"; }

// Writes and closes the file's temporary file; false, with nothing of it left, when that fails.
bool WriteReplacementTemporary(const DataFileReplacement& file) {
  const std::string temporaryName = ReplacementTemporaryName(file.name);
  std::FILE* out = platform::openFile(temporaryName, "wb");
  if (!out) return false;
  // Empty bytes skip fwrite and count as written.
  const bool written = file.bytes.empty() || std::fwrite(file.bytes.data(), 1, file.bytes.size(), out) == file.bytes.size();
  const bool closed = std::fclose(out) == 0;
  if (written && closed) return true;
  std::error_code ignored;
  std::filesystem::remove(platform::resolvePathForWrite(temporaryName), ignored);
  return false;
}

void RemoveReplacementTemporaries(std::span<const DataFileReplacement> files) {
  std::error_code ignored;
  for (const DataFileReplacement& file : files)
    std::filesystem::remove(platform::resolvePathForWrite(ReplacementTemporaryName(file.name)), ignored);
}

}  // namespace

bool ReplaceDataFile(std::string_view name, std::span<const std::uint8_t> bytes) {
  // The bytes are copied into a vector because the entry owns its data.
  const DataFileReplacement file{std::string(name), {bytes.begin(), bytes.end()}};
  return ReplaceDataFiles({&file, 1});
}

bool ReplaceDataFiles(std::span<const DataFileReplacement> files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!WriteReplacementTemporary(files[i])) {
      // The failing file already removed its own temporary; this clears the ones written before
      // it.
      RemoveReplacementTemporaries(files.first(i));
      return false;
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::error_code error;
    std::filesystem::rename(platform::resolvePathForWrite(ReplacementTemporaryName(files[i].name)),
                            platform::resolvePathForWrite(files[i].name), error);
    if (error) {
      // Files before i were already renamed and stay replaced; only the temporaries from i on are
      // removed.
      RemoveReplacementTemporaries(files.subspan(i));
      return false;
    }
  }
  return true;
}

}  // namespace game
