/*
 * Assembles the demo set by letting each part add its files into one path-to-bytes map, then
 * writes that map below a root folder, making each file's folders first.
 */
#include "tools/demo/demo_files.h"

#include <system_error>

#include "platform/text_encoding.h"
#include "tools/formats/save_bytes.h"

namespace demo {

DemoFiles BuildDemoFiles() {
  DemoFiles files;
  AddResourceFiles(files);
  AddStageFiles(files);
  AddCreatureFiles(files);
  AddBattleFiles(files);
  AddCutsceneFiles(files);
  AddMediaFiles(files);
  AddEffectFiles(files);
  return files;
}

bool WriteDemoFolder(const DemoFiles& files, const std::filesystem::path& root) {
  for (const auto& [relative, bytes] : files) {
    const std::filesystem::path path = root / relative;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // The error_code overload of create_directories reports failure instead of throwing; the loop
    // stops at the first failure, and files written before it stay on disk.
    if (error || !formats::saveBytes(path.string(), bytes)) return false;
  }
  return true;
}

std::string Big5(std::string_view utf8) {
  std::string out;
  // Code points below 0x80 stay single bytes; every other one goes through the Big5 converter.
  for (const char32_t code : platform::utf8ToUnicode(utf8))
    out += code < 0x80 ? std::string(1, static_cast<char>(code))
                       : platform::unicodeToText(code, platform::TextEncoding::Big5);
  return out;
}

std::vector<std::uint8_t> DemoTextBytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace demo
