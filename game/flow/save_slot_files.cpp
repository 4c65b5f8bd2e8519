#include "game/flow/save_slot_files.h"

#include <filesystem>
#include <system_error>

#include "engine/core/qx_core.h"
#include "engine/core/qx_unloadable.h"
#include "game/flow/save_file_format.h"
#include "platform/files.h"

namespace game {

namespace {

bool SlotFileExists(int slot, const char* extension) {
  return platform::resolvePath(SaveSlotFileName(slot, extension)).has_value();
}

}  // namespace

int DeleteSaveSlotFiles(int slot, std::string& fileAtFault) {
  const auto failed = [&fileAtFault](int at, const char* extension) {
    fileAtFault = SaveSlotFileName(at, extension);
    platform::forgetDirectoryListings();
    return -1;
  };
  if (!SlotFileExists(slot, "sav")) return failed(slot, "sav");
  // The slot file goes last: a companion that does not go leaves the record where it was.
  static constexpr const char* kRemovalOrder[] = {"bmp", "map", "sav"};
  std::error_code error;
  for (const char* extension : kRemovalOrder)
    if (auto path = platform::resolvePath(SaveSlotFileName(slot, extension)))
      if (!std::filesystem::remove(*path, error) || error) return failed(slot, extension);
  platform::forgetDirectoryListings();
  // Each following slot moves one down; a failed rename, or a name already taken, stops the
  // renumbering there so that no slot is overwritten.
  for (int next = slot + 1; next <= kLastSaveSlot && SlotFileExists(next, "sav"); ++next)
    for (const char* extension : {"sav", "map", "bmp"}) {
      const auto path = platform::resolvePath(SaveSlotFileName(next, extension));
      if (!path) continue;
      if (SlotFileExists(next - 1, extension)) return failed(next, extension);
      std::filesystem::rename(*path, platform::resolvePathForWrite(SaveSlotFileName(next - 1, extension)), error);
      // The resolver's cached listings must see the move before the next name is looked up.
      platform::forgetDirectoryListings();
      if (error) return failed(next, extension);
    }
  return 0;
}

void TellSaveNotWritten(const std::string& file) { QxErrorBox("Error to save %s!", QxToldFileName(file).c_str()); }

void TellSlotNotDeleted(const std::string& file) { QxErrorBox("Error to delete %s!", QxToldFileName(file).c_str()); }

}  // namespace game
