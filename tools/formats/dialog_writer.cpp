/*
 * Writes a dialogue file in one pass: the header, then each entry's name and text offset, then the
 * texts in entry order.
 */
#include "tools/formats/dialog_writer.h"

#include "tools/formats/binary_writer.h"

namespace formats {

std::vector<std::uint8_t> dialogFile(const std::vector<DialogFileEntry>& entries, const DialogFileFaults& faults) {
  BinaryWriter writer;
  writer.u32(faults.magic).u32(0).u32(0);
  writer.i32(faults.count.value_or(static_cast<std::int32_t>(entries.size()))).u32(0);
  // Texts follow the header and the table, so with two entries the first text starts at 52.
  std::size_t offset = 20 + 16 * entries.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    writer.fixedText(entries[i].name, 12);
    const auto found = faults.offsets.find(i);
    writer.i32(found != faults.offsets.end() ? found->second : static_cast<std::int32_t>(offset));
    offset += entries[i].text.size();
  }
  for (const DialogFileEntry& entry : entries) writer.bytes(entry.text);
  return writer.data();
}

}  // namespace formats
