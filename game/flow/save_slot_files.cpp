#include "game/flow/save_slot_files.h"

#include <filesystem>
#include <system_error>

#include "game/flow/save_file_format.h"
#include "platform/files.h"

namespace game {

namespace {

bool SlotFileExists(int slot, const char* extension) {
  return platform::resolvePath(SaveSlotFileName(slot, extension)).has_value();
}

}  // namespace

int DeleteSaveSlotFiles(int slot) {
  if (!SlotFileExists(slot, "sav")) return -1;
  static constexpr const char* kExtensions[] = {"sav", "map", "bmp"};
  const auto finish = [](int result) {
    platform::forgetDirectoryListings();
    return result;
  };
  std::error_code error;
  for (const char* extension : kExtensions)
    if (auto path = platform::resolvePath(SaveSlotFileName(slot, extension)))
      if (!std::filesystem::remove(*path, error) || error) return finish(-1);
  platform::forgetDirectoryListings();
  // Each following slot moves one down; a failed rename, or a name already taken, stops the
  // renumbering there so that no slot is overwritten.
  for (int next = slot + 1; next <= kLastSaveSlot && SlotFileExists(next, "sav"); ++next)
    for (const char* extension : kExtensions) {
      const auto path = platform::resolvePath(SaveSlotFileName(next, extension));
      if (!path) continue;
      if (SlotFileExists(next - 1, extension)) return finish(-1);
      std::filesystem::rename(*path, platform::resolvePathForWrite(SaveSlotFileName(next - 1, extension)), error);
      // The resolver's cached listings must see the move before the next name is looked up.
      platform::forgetDirectoryListings();
      if (error) return finish(-1);
    }
  return finish(0);
}

}  // namespace game
