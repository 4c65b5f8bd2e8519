// A cut-scene file held in memory and read in one of its two forms: binary fields through the
// bounds-checked cursor, or text lines of at most 255 characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/components/byte_cursor.h"

namespace game {

constexpr std::size_t kSceneLineMax = 255;

class SceneReadStream {
 public:
  // text: the bytes are cut into lines; a line longer than kSceneLineMax keeps its start.
  SceneReadStream(std::span<const std::uint8_t> bytes, bool text);

  ByteCursor& Bytes() { return cursor_; }
  // The next line without its line end and a trailing carriage return; false at the end.
  bool NextLine(std::string& line);
  // Binary: no read has failed; text: lines are left.
  bool Good() const { return text_ ? next_ < lines_.size() : !cursor_.Failed(); }

 private:
  ByteCursor cursor_;
  bool text_ = false;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// The whitespace-separated words of a line.
std::vector<std::string_view> SplitSceneWords(std::string_view line);

// Copies a word into a fixed field of `size` bytes, cut to size - 1 characters and terminated.
void CopySceneWord(std::string_view word, char* field, std::size_t size);

}  // namespace game
