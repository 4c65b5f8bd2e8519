// Decimal numbers at the start of a text, read as the C library's atoi reads them (leading
// white space, an optional sign, then digits; none gives 0), except that values beyond the
// 32-bit range saturate instead of overflowing.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

std::int32_t LeadingDecimal(std::string_view text);

}  // namespace game
