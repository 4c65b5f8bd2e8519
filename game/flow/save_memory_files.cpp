#include "game/flow/save_memory_files.h"

#include <cstdlib>
#include <stdio.h>

namespace game {

std::optional<std::vector<std::uint8_t>> BytesWrittenBy(const std::function<int(std::FILE*)>& write) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  if (!stream) return std::nullopt;
  const int answer = write(stream);
  const bool closed = std::fclose(stream) == 0;
  std::optional<std::vector<std::uint8_t>> bytes;
  if (answer > 0 && closed) bytes.emplace(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

int ReadFromBytes(std::span<const std::uint8_t> bytes, const std::function<int(std::FILE*)>& read) {
  // The stream needs writable memory that is never null, even for no bytes: the copy keeps one
  // spare byte outside the stream's size.
  std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  copy.push_back(0);
  std::FILE* stream = fmemopen(copy.data(), bytes.size(), "rb");
  if (!stream) return 0;
  const int answer = read(stream);
  std::fclose(stream);
  return answer;
}

}  // namespace game
