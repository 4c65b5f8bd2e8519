/*
 * Loads a whole file, opened through platform::openFile, into memory in 16 KiB chunks.
 */
#include "game/components/data_file_bytes.h"

#include <cstdio>

#include "platform/files.h"

namespace game {

std::optional<std::vector<std::uint8_t>> ReadDataFileBytes(std::string_view name) {
  std::FILE* file = platform::openFile(name, "rb");
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[16384];
  // The loop ends when fread returns 0, and the bytes read so far are returned.
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(file);
  return bytes;
}

}  // namespace game
