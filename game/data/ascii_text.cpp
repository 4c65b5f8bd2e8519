/*
 * Parses and compares the ASCII parts of game text without any locale. Case changes touch only the
 * bytes A-Z and a-z, so Big5 and GB2312 lead bytes pass through unchanged.
 */
#include "game/data/ascii_text.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace game {

namespace {
char AsciiLowerLetter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
}  // namespace

std::int32_t LeadingDecimal(std::string_view text) {
  std::size_t at = 0;
  auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (at < text.size() && isBlank(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    if (magnitude < kLimit) magnitude = magnitude * 10 + (text[at] - '0');
  // Negative values clamp to -2147483648 and positive ones to 2147483647: "-99999999999" gives
  // -2147483648 and "3000000000" gives 2147483647.
  if (negative) return static_cast<std::int32_t>(-std::min(magnitude, kLimit));
  return static_cast<std::int32_t>(std::min(magnitude, kLimit - 1));
}

std::optional<std::int32_t> WholeDecimal(std::string_view text) {
  // from_chars takes a minus sign but not a plus sign.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const std::from_chars_result result = std::from_chars(text.data(), end, value);
  // Out-of-range numbers, empty text and trailing bytes all give none.
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLowerLetter(x) == AsciiLowerLetter(y); });
}

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return upper;
}

}  // namespace game
