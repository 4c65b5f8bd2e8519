/*
 * Small helpers for names read from scene data: they cut text at a zero byte and a length bound,
 * read fixed-width fields from a byte cursor, compare prefixes and check file names.
 */
#include "game/world/scene_names.h"

#include <algorithm>
#include <array>
#include <span>

#include "game/data/ascii_text.h"

namespace game {

std::string BoundedName(std::string_view text, std::size_t max) {
  // find returns npos when there is no zero byte, so the size or max then bounds the name.
  const std::size_t end = std::min({text.find('\0'), text.size(), max});
  return std::string(text.substr(0, end));
}

std::string BoundedName(ByteCursor& in, std::size_t width, std::size_t max) {
  std::array<char, 16> field{};
  // A wider field keeps only its first 16 bytes and skips the rest, so the cursor still advances
  // by the full width.
  const std::size_t used = std::min(width, field.size());
  in.Bytes(std::span<char>(field.data(), used));
  in.Skip(width - used);
  return BoundedName(std::string_view(field.data(), used), max);
}

bool NamesMatchWithin(std::string_view a, std::string_view b, std::size_t length) {
  return a.substr(0, length) == b.substr(0, length);
}

bool NamesMatchWithinIgnoringCase(std::string_view a, std::string_view b, std::size_t length) {
  return EqualIgnoringAsciiCase(a.substr(0, length), b.substr(0, length));
}

bool IsContainedDataName(std::string_view name) {
  if (name.find("..") != std::string_view::npos) return false;
  if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return false;
  return name.find(':') == std::string_view::npos;
}

}  // namespace game
