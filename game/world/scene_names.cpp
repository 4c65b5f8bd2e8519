#include "game/world/scene_names.h"

#include <algorithm>

namespace game {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string BoundedName(std::string_view text, std::size_t max) {
  const std::size_t end = std::min({text.find('\0'), text.size(), max});
  return std::string(text.substr(0, end));
}

}  // namespace game
