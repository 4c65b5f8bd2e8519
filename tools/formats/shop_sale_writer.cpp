/*
 * Writes the sale section through a BinaryWriter: one int32 count, then each entry's three int32
 * fields in their stored order.
 */
#include "tools/formats/shop_sale_writer.h"

#include "tools/formats/binary_writer.h"

namespace formats {

std::vector<std::uint8_t> shopSaleSection(const std::vector<ShopSaleRecord>& entries, std::int32_t claimedCount) {
  BinaryWriter writer;
  // A count of zero or more is written as given, even when it disagrees with the number of entries
  // that follow.
  writer.i32(claimedCount >= 0 ? claimedCount : static_cast<std::int32_t>(entries.size()));
  for (const ShopSaleRecord& entry : entries)
    for (std::int32_t value : entry) writer.i32(value);
  return writer.data();
}

}  // namespace formats
