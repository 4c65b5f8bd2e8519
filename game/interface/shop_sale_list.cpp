/*
 * Stores the shop sale list as little-endian int32 words, building the whole section in memory
 * before one write, reads it back with a bounded count, and holds the one registered list pointer
 * that trade windows use.
 */
#include "game/interface/shop_sale_list.h"

#include <array>

#include "game/components/byte_cursor.h"

namespace game {

namespace {

ShopSaleList* g_registeredShopSaleList = nullptr;
constexpr std::size_t kShopSaleEntryBytes = 12;

void PutShopSaleI32(std::vector<std::uint8_t>& bytes, std::int32_t value) {
  // Lowest byte first: 3 becomes 03 00 00 00.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
}

}  // namespace

int WriteShopSaleList(const ShopSaleList& list, std::FILE* file) {
  std::vector<std::uint8_t> bytes;
  PutShopSaleI32(bytes, static_cast<std::int32_t>(list.size()));
  for (const ShopSaleEntry& entry : list) {
    PutShopSaleI32(bytes, entry.shopId);
    PutShopSaleI32(bytes, entry.itemType);
    PutShopSaleI32(bytes, entry.itemId);
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return 0;
  return static_cast<int>(bytes.size());
}

int ReadShopSaleList(ShopSaleList& list, std::FILE* file) {
  std::array<std::uint8_t, 4> countBytes{};
  if (std::fread(countBytes.data(), 1, countBytes.size(), file) != countBytes.size()) return 0;
  const std::int32_t count = ByteCursor(countBytes).I32();
  // Counts above 100 are refused before anything is allocated, so at most 1200 entry bytes are
  // read.
  if (count < 0 || count > kShopSaleListLimit) return 0;
  std::vector<std::uint8_t> entries(static_cast<std::size_t>(count) * kShopSaleEntryBytes);
  if (std::fread(entries.data(), 1, entries.size(), file) != entries.size()) {
    list.clear();
    return 0;
  }
  ByteCursor cursor(entries);
  // The list is replaced only once all count x 12 entry bytes have arrived.
  list.resize(static_cast<std::size_t>(count));
  for (ShopSaleEntry& entry : list) {
    entry.shopId = cursor.I32();
    entry.itemType = cursor.I32();
    entry.itemId = cursor.I32();
  }
  return 1;
}

void SetShopSaleList(ShopSaleList* list) { g_registeredShopSaleList = list; }

ShopSaleList* RegisteredShopSaleList() { return g_registeredShopSaleList; }

}  // namespace game
