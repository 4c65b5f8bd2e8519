// The converter in phrase mode over arbitrary index and phrase files. Input: a flag byte (bit
// 0: binary files; bit 1: Big5 to GB2312), the index length (2 bytes), the index, then the
// phrase file. The text converted is every two-byte character of a few rows, then the input.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/data/code_page_converter.h"
#include "support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzInputFolder folder;
  static const std::string root = std::filesystem::path(folder.write("entered", nullptr, 0)).parent_path().string();
  if (size < 3) return 0;
  const bool binary = data[0] & 1;
  const bool fromBig5 = data[0] & 2;
  const std::size_t indexSize = std::min<std::size_t>(data[1] | (data[2] << 8), size - 3);
  folder.write("phrases.inx", data + 3, indexSize);
  folder.write("phrases.bin", data + 3 + indexSize, size - 3 - indexSize);

  game::CCodePageConverter converter(root);
  converter.Configure(fromBig5 ? game::kCodePageBig5 : game::kCodePageGb2312,
                      fromBig5 ? game::kCodePageGb2312 : game::kCodePageBig5, "phrases", binary);
  std::string text;
  for (int lead : {0xA1, 0xA4, 0xD6, 0xFE})
    for (int trail = 0x40; trail <= 0xFF; trail += 7) text += {static_cast<char>(lead), static_cast<char>(trail)};
  text.append(reinterpret_cast<const char*>(data), size);
  converter.ConvertText(text);
  return 0;
}
