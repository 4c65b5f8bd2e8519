// A package file opened into a slot, then looked up by every asset kind and read member by member.
#include <unistd.h>

#include <algorithm>
#include <string>

#include "engine/assets/qx_assets.h"
#include "platform/message_box.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A damaged package is told in a message box: kept quiet here.
  static const bool quiet = [] {
    platform::setMessageBoxSink([](const std::string&, const std::string&) {});
    return true;
  }();
  (void)quiet;
  static const std::string path = "/tmp/calvadrine-fuzz-" + std::to_string(::getpid()) + ".qxo";
  if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  QxPackageOpenTexture(path.c_str());
  static const char* const kNames[] = {"a", "stone", "A.LBT", "sub\\b.bmp", "c.qx3", "d.lmt", "e.lbm", ""};
  std::string extension;
  for (int kind = -1; kind <= 8; ++kind)
    for (const char* name : kNames) {
      // A member the directory lists is found even when it cannot be given: its loader then
      // reads nothing.
      const int index = QxPackageFind(kQxPackageTexture, name, extension, kind);
      if (index < 0) continue;
      if (const auto member = QxPackageMember(kQxPackageTexture, index)) {
        std::uint8_t first[8];
        member->read(0, first, std::min<std::uint64_t>(sizeof first, member->size()));
      }
    }
  for (int index = -1; index < 64; ++index) {
    std::uint8_t first[8];
    if (const auto member = QxPackageMember(kQxPackageTexture, index))
      member->read(0, first, std::min<std::uint64_t>(sizeof first, member->size()));
  }
  QxPackageCloseAll();
  return 0;
}
