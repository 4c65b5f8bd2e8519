// The shop sale list section read from a save file. A list read whole holds at most 100
// entries, all of which lay in the bytes; a refused section leaves the list as it was, or
// empty when the file ended inside the entries.
#include <cstdint>
#include <cstdio>

#include "game/interface/shop_sale_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::tmpfile();
  if (!file) return 0;
  if (size) std::fwrite(data, 1, size, file);
  std::rewind(file);
  const game::ShopSaleList before = {{1, 2, 3}, {4, 5, 6}};
  game::ShopSaleList list = before;
  const int result = game::ReadShopSaleList(list, file);
  std::fclose(file);
  if (result == 1 && (list.size() > 100 || 4 + 12 * list.size() > size)) __builtin_trap();
  if (result == 0 && list != before && !list.empty()) __builtin_trap();
  return 0;
}
