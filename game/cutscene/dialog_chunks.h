// The text of one dialogue entry and its speeches. The text is single-byte characters mixed
// with Big5 pairs (a byte with its high bit set starts a pair); it holds speeches written
// "name:text#", and "/" ends the entry. A name with "*" in it is a placeholder that a
// substitute name may replace.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace game {

// One speech of an entry.
struct DialogSpeech {
  static constexpr std::size_t kNameBytes = 32;  // the name and its terminator

  std::array<char, kNameBytes> name{};
  int textStart = 0;     // just after the ":"
  int textEnd = 0;       // at the "#" that ends the speech
  int controlCount = 0;  // newlines, carriage returns, "$" and "^"
  int doubleByteCount = 0;
  int widestLine = 0;  // in characters
  int lines = 1;

  std::string Name() const { return std::string(name.data()); }
};

class CGDialogChunks {
 public:
  explicit CGDialogChunks(std::string text = {}) : text_(std::move(text)) {}

  // Reads the character at the read position into `out` (one byte, or a pair when the byte
  // has its high bit set and another byte follows) and moves past it: 1 for a pair, 0 for a
  // single byte, -1 at the end.
  int ReadChar(std::string& out);
  // Moves the read position; refused (false) unless the offset lies inside the text.
  bool Seek(int offset);
  int Tell() const { return position_; }
  int Size() const { return static_cast<int>(text_.size()); }
  // Inserts bytes at an offset (inside the text or at its end); a read position at or after
  // the offset moves on by the length.
  bool Insert(int offset, const std::string& bytes);
  // Removes bytes from an offset; refused when the range reaches the end of the text. A read
  // position after the offset moves back.
  bool Remove(int offset, int length);

  // Builds the speech records from the start of the text; a placeholder name is replaced in
  // the text by the substitute followed by "*" when a substitute is given. The read position
  // is back at 0 afterwards.
  void ParseEntry(const char* substitute);

  const std::string& Text() const { return text_; }
  const std::vector<DialogSpeech>& Speeches() const { return speeches_; }

 private:
  std::string text_;
  int position_ = 0;
  std::vector<DialogSpeech> speeches_;
};

}  // namespace game
