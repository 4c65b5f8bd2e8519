// The game's stored text encodings and their conversion to Unicode. Text stays in its stored
// encoding throughout the system; only the font layer converts, to find glyphs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Big5 as the data's home platform decodes it (code page 950), GB2312 (code page 936) and the
// single-byte Western code page (1252) of ANSI fonts.
enum class TextEncoding { Big5, Gb2312, Western };

// The code point of one character: a single byte, or lead byte x 256 + trail byte for a
// double-byte character; 0 when the encoding has no such character.
char32_t characterToUnicode(std::uint32_t code, TextEncoding encoding);

// One character code of a text as the engine splits it: a byte of 0x80 or more starts a
// double-byte character (except in the Western code page). Returns the code and sets
// `length` to the bytes taken (1 for a lead byte with nothing after it).
std::uint32_t nextCharacterCode(std::string_view text, TextEncoding encoding, std::size_t& length);

// The code points of a whole text; characters without a code point become U+FFFD.
std::u32string textToUnicode(std::string_view text, TextEncoding encoding);

// The other way, for typed text: one code point in the stored encoding (one byte, or the lead
// byte then the trail byte); empty when the encoding has no such character.
std::string unicodeToText(char32_t codePoint, TextEncoding encoding);

// The code points of UTF-8 text; a malformed or cut-off sequence becomes U+FFFD.
std::u32string utf8ToUnicode(std::string_view utf8);

}  // namespace platform
