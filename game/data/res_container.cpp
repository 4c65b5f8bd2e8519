/*
 * Reads a resource container's directory: a signed 16-bit entry count at a fixed offset, followed
 * by that many fixed-size entries at the table offset. A file that does not open, a negative
 * count, or a table that runs past the end of the file yields nothing.
 */
#include "game/data/res_container.h"

#include <string>

#include "engine/core/qx_core.h"
#include "game/components/byte_cursor.h"

namespace game {

std::vector<ResSectionEntry> DecodeResEntries(std::span<const std::uint8_t> bytes, std::size_t count) {
  ByteCursor cursor(bytes);
  std::vector<ResSectionEntry> entries(count);
  // Each entry is read in this order: two-byte type, spare, count and size fields, then a
  // four-byte offset.
  for (ResSectionEntry& entry : entries) {
    entry.type = cursor.U16();
    entry.spare = cursor.U16();
    entry.count = cursor.I16();
    entry.size = cursor.U16();
    entry.offset = cursor.U32();
  }
  return entries;
}

std::optional<ResContainer> OpenResContainer(std::string_view name) {
  ResContainer container;
  container.file = QxFileOpen(name);
  const auto whole = QxFileSpan::rest(container.file.get());
  if (!whole) return std::nullopt;
  container.fileSize = whole->size();
  std::uint8_t countBytes[2];
  if (!whole->read(kResCountOffset, countBytes, sizeof countBytes)) return std::nullopt;
  // The low byte comes first. The cast to int16 makes a count with its high bit set negative, and
  // the next check refuses it.
  const auto count = static_cast<std::int16_t>(countBytes[0] | countBytes[1] << 8);
  if (count < 0 || kResTableOffset + kResEntryBytes * count > container.fileSize) return std::nullopt;
  std::vector<std::uint8_t> table(kResEntryBytes * count);
  if (!whole->read(kResTableOffset, table.data(), table.size())) return std::nullopt;
  container.entries = DecodeResEntries(table, count);
  return container;
}

}  // namespace game
