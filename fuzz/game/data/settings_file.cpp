// The settings read from an arbitrary "GhSys.cfg" (and the input unpacked as a block), then
// written and read back: the file written must give the same settings again.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "game/data/system_config.h"
#include "support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  // The settings file lives in the working folder.
  static const bool entered = [] {
    std::filesystem::current_path(std::filesystem::path(folder.write("entered", nullptr, 0)).parent_path());
    return true;
  }();
  (void)entered;
  folder.write(game::CSystemConfig::kFileName, data, size);
  std::vector<std::uint8_t> written;
  {
    game::CSystemConfig settings(nullptr);
    settings.Unpack(std::vector<std::uint8_t>(data, data + size));
    written = settings.Pack();
  }
  const game::CSystemConfig reread(nullptr);
  if (reread.Pack() != written) __builtin_trap();
  return 0;
}
