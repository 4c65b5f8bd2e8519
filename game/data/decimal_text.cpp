/*
 * Skips blanks, reads an optional sign and digits, and keeps the magnitude in 64 bits so the
 * result can be clamped to the 32-bit range.
 */
#include "game/data/decimal_text.h"

#include <algorithm>
#include <limits>

namespace game {

std::int32_t LeadingDecimal(std::string_view text) {
  std::size_t at = 0;
  auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (at < text.size() && isBlank(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  // Growth stops once the magnitude reaches 2147483648, so long digit runs cannot overflow;
  // "-2147483649" clamps to the minimum and "2147483648" to the maximum.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    if (magnitude < kLimit) magnitude = magnitude * 10 + (text[at] - '0');
  if (negative) return static_cast<std::int32_t>(-std::min(magnitude, kLimit));
  return static_cast<std::int32_t>(std::min(magnitude, kLimit - 1));
}

}  // namespace game
