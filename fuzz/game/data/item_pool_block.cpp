// The item pool's "IPOS" block parsed over a party whose categories hold as many items as the
// first five input bytes say (each modulo 120); the rest is the block, parsed directly and
// through a save file. Afterwards every held item must have its own slot of the table (only
// items beyond the table's size may have none).
#include <cstdint>
#include <cstdio>
#include <set>
#include <span>

#include "game/data/item_pool.h"

namespace {

void CheckSlotsUnique(game::CGDItemPool& pool) {
  std::set<int> seen;
  int held = 0;
  int slot = -1;
  for (const game::PartyItem* item = pool.FirstItem(&slot); item; item = pool.NextItem(&slot)) {
    if (++held > game::CGDItemPool::kSlotCount && slot == -1) continue;
    if (slot < 0 || slot >= game::CGDItemPool::kSlotCount || pool.IsSlotFree(slot) || !seen.insert(slot).second)
      __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  game::CGameDataBase database;
  constexpr int kTypeOfCategory[game::kPartyItemCategories] = {8, 7, 6, 1, 3};
  for (int c = 0; c < game::kPartyItemCategories; ++c)
    for (int id = 1; id <= data[c] % 120; ++id) database.party.ChangeItemCount(id, 1, kTypeOfCategory[c]);
  game::CGDItemPool pool(database);
  const std::span<const std::uint8_t> block(data + 5, size - 5);
  pool.ParseSaveBlock(block);
  CheckSlotsUnique(pool);

  if (std::FILE* file = std::tmpfile()) {
    std::fwrite(block.data(), 1, block.size(), file);
    std::rewind(file);
    pool.ReadSave(file);
    std::fclose(file);
  }
  CheckSlotsUnique(pool);
  return 0;
}
