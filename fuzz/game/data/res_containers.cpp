// Both resource readers on the same input: as "RiZiri.res", which fills the game database and
// sets up its heroes, and as "msoul.res", whose tables and texts are then all read.
#include <cstdint>
#include <filesystem>

#include "game/data/game_database.h"
#include "game/data/msoul_resource.h"
#include "game/data/soul_res_reader.h"
#include "platform/message_box.h"
#include "support/input_file.h"

namespace {

// The readers open their files below the working folder; the fuzzer's folder becomes it.
const FuzzInputFolder& EnterFuzzFolder() {
  static const FuzzInputFolder folder;
  static const bool entered = [] {
    const std::filesystem::path root = std::filesystem::path(folder.write("entered", nullptr, 0)).parent_path();
    std::filesystem::create_directories(root / "resource");
    platform::setMessageBoxSink([](const std::string&, const std::string&) {});
    std::error_code error;
    std::filesystem::current_path(root, error);
    return !error;
  }();
  if (!entered) __builtin_trap();
  return folder;
}

void TouchTables(const game::CMsoulResource& resource) {
  unsigned sum = 0;
  for (int type = 0; type <= game::CMsoulResource::kLastType + 1; ++type) {
    for (const std::uint8_t byte : resource.Table(type).bytes) sum += byte;
    for (int sub = 0; sub < resource.SubTableCount(type); ++sub)
      for (const std::uint8_t byte : resource.SubTable(type, sub).bytes) sum += byte;
    sum += static_cast<unsigned>(resource.Value(type));
  }
  for (int n = -1; n < 70000; n += n < 300 ? 1 : 997)
    if (const char* text = resource.Text(n))
      while (*text) sum += static_cast<unsigned char>(*text++);
  if (sum == 0xFFFFFFFFu) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzInputFolder& folder = EnterFuzzFolder();
  folder.write("resource/RiZiri.res", data, size);
  folder.write("resource/msoul.res", data, size);
  {
    const game::CSoulResReader reader(size > 0 ? data[0] % 3 : 0);
    for (game::CGDMainManSoul& hero : game::g_gameDataBase.heroSouls) hero.TickStatusEffects();
  }
  const game::CMsoulResource resource("msoul.res");
  TouchTables(resource);
  return 0;
}
