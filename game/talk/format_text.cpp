/*
 * Formats in two passes: first without a buffer to measure the length, then into a string of
 * exactly that length.
 */
#include "game/talk/format_text.h"

#include <cstdio>

namespace game {

std::string FormatTextList(const char* format, va_list arguments) {
  va_list measuring;
  // Formatting uses up a va_list, so the measuring pass works on a copy.
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  // An error or an empty result gives an empty string.
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  return text;
}

}  // namespace game
