// Small rules for the ASCII parts of the game's texts, which are otherwise Big5 or GB2312
// bytes: decimal numbers, case-blind comparison and upper-casing of ASCII letters only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The decimal number at the start of a text, read as the C library's atoi reads it (leading
// white space, an optional sign, then digits; none gives 0), except that values beyond the
// 32-bit range saturate instead of overflowing.
std::int32_t LeadingDecimal(std::string_view text);

// The number a text is when it is a decimal number and nothing else: an optional sign, then
// digits, within the 32-bit range. Anything else (blanks, trailing letters, no digit) gives none.
std::optional<std::int32_t> WholeDecimal(std::string_view text);

// True when the texts are equal ignoring the case of ASCII letters.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// A copy with the ASCII letters upper-cased; other bytes are kept.
std::string AsciiUpper(std::string_view text);

}  // namespace game
