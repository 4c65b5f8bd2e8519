// The shop sale list: the once-only goods the party has bought, by shop, so that a shop never
// offers them again. The game object owns the list and stores it in save files as a section
// of an int32 count and count x {int32 shop id, int32 item type, int32 item id}.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace game {

struct ShopSaleEntry {
  std::int32_t shopId = 0;
  std::int32_t itemType = 0;
  std::int32_t itemId = 0;
  bool operator==(const ShopSaleEntry&) const = default;
};
using ShopSaleList = std::vector<ShopSaleEntry>;

constexpr std::int32_t kShopSaleListLimit = 100;

// Writes the section at the file's position; the bytes written (4 + 12 x count), 0 when
// writing failed.
int WriteShopSaleList(const ShopSaleList& list, std::FILE* file);
// Reads the section at the file's position: 0 and the list unchanged at the end of the file or
// for a count outside 0..100; 0 and the list emptied when the file ends inside the entries;
// else 1.
int ReadShopSaleList(ShopSaleList& list, std::FILE* file);

// The list trade windows read and extend (null: none, nothing is remembered).
void SetShopSaleList(ShopSaleList* list);
ShopSaleList* RegisteredShopSaleList();

}  // namespace game
