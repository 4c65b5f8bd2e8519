/*
 * Holds a cut-scene file's bytes for reading either as binary fields through the byte cursor or,
 * in text mode, as lines cut once at construction and handed out in order by NextLine. Good
 * reports the end of whichever form is in use, and the free functions turn a line into words and a
 * word into a fixed, terminated field.
 */
#include "game/cutscene/scene_stream.h"

#include <algorithm>
#include <cstring>

namespace game {

SceneReadStream::SceneReadStream(std::span<const std::uint8_t> bytes, bool text) : cursor_(bytes), text_(text) {
  if (!text) return;
  const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = all.size();
    std::string_view line = all.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.emplace_back(line.substr(0, kSceneLineMax));
    // Input "a\r\nb\n" gives the lines "a" and "b": after the final newline start equals the size,
    // so no empty last line is added. Empty input gives no lines, so Good is false at once.
    start = last ? all.size() : end + 1;
  }
}

bool SceneReadStream::NextLine(std::string& line) {
  if (next_ >= lines_.size()) {
    line.clear();
    return false;
  }
  line = lines_[next_++];
  return true;
}

std::vector<std::string_view> SplitSceneWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (at < line.size()) {
    while (at < line.size() && blank(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !blank(line[at])) ++at;
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

void CopySceneWord(std::string_view word, char* field, std::size_t size) {
  if (size == 0) return;
  const std::size_t kept = std::min(word.size(), size - 1);
  // Zeroing the whole field first is what terminates it: "ABCDE" into 4 bytes leaves "ABC" and a
  // zero.
  std::memset(field, 0, size);
  std::memcpy(field, word.data(), kept);
}

}  // namespace game
