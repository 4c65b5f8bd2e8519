/*
 * Serialises an AutomapDescription into a header, fixed 60-byte entry records and then every
 * entry's bits in entry order. Each record's default offset has to be worked out before any bits
 * are written.
 */
#include "tools/formats/automap_writer.h"

#include "tools/formats/binary_writer.h"

namespace formats {

std::vector<std::uint8_t> automapFile(const AutomapDescription& description) {
  // "用來儲存自動地圖的檔案" in Big5.
  static const std::string kText = "\xa5\xce\xa8\xd3\xc0\x78\xa6\x73\xa6\xdb\xb0\xca\xa6\x61\xb9\xcf\xaa\xba\xc0\xc9\xae\xd7";
  BinaryWriter out;
  out.f32(description.version);
  out.i32(description.count.value_or(static_cast<std::int32_t>(description.entries.size())));
  out.fixedText(kText, 64);
  // The header is 4+4+64 = 72 bytes. With two entries, the first entry's bits start at 72 + 120 =
  // 192, and the second entry's bits start at 192 plus the first entry's bits size.
  std::size_t offset = 72 + 60 * description.entries.size();
  for (const AutomapEntry& entry : description.entries) {
    out.fixedText(entry.name, 32);
    out.f32(entry.originX).f32(entry.originY).f32(entry.scale);
    out.i32(entry.width).i32(entry.height);
    out.i32(entry.size.value_or(static_cast<std::int32_t>(entry.bits.size())));
    out.i32(entry.offset.value_or(static_cast<std::int32_t>(offset)));
    // Advances by the real bits size even when size or offset is given, so later default offsets
    // still point at where the bits actually land.
    offset += entry.bits.size();
  }
  for (const AutomapEntry& entry : description.entries)
    out.bytes(std::string(entry.bits.begin(), entry.bits.end()));
  return out.data();
}

}  // namespace formats
