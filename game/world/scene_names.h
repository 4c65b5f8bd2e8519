// Names of scene data: kept within the fields they come from, compared letter case aside
// (prefix tests use WordMatchesKeyword of the token reader).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

// True when both texts are equal, ASCII letters compared without regard to case.
bool EqualsNoCase(std::string_view a, std::string_view b);

// A texture whose name begins "k" or "K" is colour-keyed.
inline bool IsKeyedTexture(std::string_view texture) {
  return !texture.empty() && (texture[0] == 'k' || texture[0] == 'K');
}

// The text up to its first zero byte, at most max bytes of it.
std::string BoundedName(std::string_view text, std::size_t max);

}  // namespace game
