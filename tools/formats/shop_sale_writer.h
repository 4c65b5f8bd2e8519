// Writes the shop sale list section of save files: an int32 count, then per entry int32 shop
// id, item type and item id.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace formats {

using ShopSaleRecord = std::array<std::int32_t, 3>;  // shop id, item type, item id

// The section; `claimedCount` (when not negative) is written in place of the real count.
std::vector<std::uint8_t> shopSaleSection(const std::vector<ShopSaleRecord>& entries, std::int32_t claimedCount = -1);

}  // namespace formats
