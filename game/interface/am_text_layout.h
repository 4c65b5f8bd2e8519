// How the toolkit cuts Big5 text into lines: a byte of 0x80 or more leads a two-byte
// character, which never splits across lines. A lead byte with nothing after it is a
// character of its own, so no walk steps past the end of a text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The bytes of the character at `at`: 2 for a lead byte followed by another byte, else 1.
std::size_t AmCharacterLength(std::string_view text, std::size_t at);
// Where the last character of a text starts (the text's length when it is empty).
std::size_t AmLastCharacterStart(std::string_view text);
// The bytes of the next label line from `at`: everything left when it fits in bytesPerLine,
// else bytesPerLine, or one byte less where the last character would straddle the end.
// 0 when bytesPerLine is below 1 or nothing is left.
std::size_t AmLabelLineLength(std::string_view text, std::size_t at, int bytesPerLine);

// The longest line a text view holds.
constexpr int kAmTextViewLineBytes = 255;
// A text view's rows: whole characters are added to a line until it holds bytesPerLine bytes
// (cut to 255) or one less; a last partial line is a row too.
std::vector<std::string> AmWrapTextLines(std::string_view text, int bytesPerLine);

// The height of a list cell `width` pixels wide holding the text, in the rows' metrics: a line
// of (width - 15) / 17 two-byte cells, 21 pixels a full line, 16 for a partial last one, plus 2.
int AmColumnTextHeight(std::string_view text, int width);

}  // namespace game
