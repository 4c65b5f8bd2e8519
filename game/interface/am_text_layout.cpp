/*
 * Measures byte strings in which a byte of 0x80 or more starts a two-byte character. It cuts label
 * lines and text-view rows, and computes list cell heights, without splitting such a character.
 */
#include "game/interface/am_text_layout.h"

#include <algorithm>

namespace game {
namespace {

// These match the list rows' 15x16 glyphs, with 2 pixels between characters and 5 between lines.
constexpr int kAmRowGlyphWidth = 15, kAmRowGlyphHeight = 16, kAmRowCharSpacing = 2, kAmRowLineGap = 5;

bool amIsLeadByte(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

}  // namespace

// at must be below the text's size.
std::size_t AmCharacterLength(std::string_view text, std::size_t at) {
  return amIsLeadByte(text[at]) && at + 1 < text.size() ? 2 : 1;
}

// The walk starts from the front because a trail byte can also be 0x80 or more, so stepping
// backwards cannot find character starts.
std::size_t AmLastCharacterStart(std::string_view text) {
  std::size_t last = text.size();
  for (std::size_t at = 0; at < text.size(); at += AmCharacterLength(text, at)) last = at;
  return last;
}

// With limit 4 and the bytes "a" plus two two-byte characters (5 bytes), used goes 1, 3, 5 and 5
// exceeds 4, so the result is 3.
std::size_t AmLabelLineLength(std::string_view text, std::size_t at, int bytesPerLine) {
  if (bytesPerLine < 1 || at >= text.size()) return 0;
  const std::size_t limit = static_cast<std::size_t>(bytesPerLine);
  const std::size_t left = text.size() - at;
  if (left <= limit) return left;
  std::size_t used = 0;
  while (used < limit) used += amIsLeadByte(text[at + used]) ? 2 : 1;
  return used > limit ? limit - 1 : limit;
}

// With full 10, a line is pushed at 9 bytes, or at 10 when a two-byte character jumps from 8.
std::vector<std::string> AmWrapTextLines(std::string_view text, int bytesPerLine) {
  const std::size_t full = static_cast<std::size_t>(std::clamp(bytesPerLine, 1, kAmTextViewLineBytes));
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = AmCharacterLength(text, at);
    line.append(text.substr(at, length));
    at += length;
    if (line.size() + 1 >= full) {
      lines.push_back(std::move(line));
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// Width 100 gives 5 cells and 10 bytes a line. A 25-byte ASCII text gives 2 full lines and 5 bytes
// left: 2·21+16+2 = 60. A width below 32 gives 0 bytes a line, so each character closes a line.
int AmColumnTextHeight(std::string_view text, int width) {
  const int cells = (width - kAmRowGlyphWidth) / (kAmRowGlyphWidth + kAmRowCharSpacing);
  const long long lineBytes = 2LL * cells;
  int fullLines = 0;
  long long used = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = AmCharacterLength(text, at);
    at += length;
    used += static_cast<long long>(length);
    if (used >= lineBytes) {
      ++fullLines;
      used = 0;
    }
  }
  return fullLines * (kAmRowGlyphHeight + kAmRowLineGap) + (used > 0 ? kAmRowGlyphHeight : 0) + 2;
}

}  // namespace game
