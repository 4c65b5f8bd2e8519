// Names of scene data, kept within the fields they come from (comparisons are case-blind:
// WordMatchesKeyword of the token reader for prefixes, EqualIgnoringAsciiCase for names).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "game/components/byte_cursor.h"

namespace game {

// A texture whose name begins "k" or "K" is colour-keyed.
inline bool IsKeyedTexture(std::string_view texture) {
  return !texture.empty() && (texture[0] == 'k' || texture[0] == 'K');
}

// The text up to its first zero byte, at most max bytes of it.
std::string BoundedName(std::string_view text, std::size_t max);
// A name field of `width` bytes (at most 16) read from the cursor, kept as BoundedName keeps it.
std::string BoundedName(ByteCursor& in, std::size_t width, std::size_t max);

// Whether two names agree in their first `length` characters (a shorter name must end where
// the other does), exactly or ignoring the case of ASCII letters.
bool NamesMatchWithin(std::string_view a, std::string_view b, std::size_t length);
bool NamesMatchWithinIgnoringCase(std::string_view a, std::string_view b, std::size_t length);

// Whether a file name taken from data stays inside the folder it is looked for in: no ".."
// and no absolute path (a leading slash or backslash, or a drive letter).
bool IsContainedDataName(std::string_view name);

}  // namespace game
