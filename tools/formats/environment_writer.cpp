/*
 * Writes environment.dat by building each record in its own writer first, so its size is known
 * before the directory entry pointing to it is written; the records collect in a second writer
 * appended after the directory.
 */
#include "tools/formats/environment_writer.h"

#include "tools/formats/binary_writer.h"

namespace formats {

namespace {

BinaryWriter environmentRecord(const EnvironmentRecord& record) {
  BinaryWriter out;
  out.u8(record.ambient[0]).u8(record.ambient[1]).u8(record.ambient[2]).u8(0).u32(record.effects);
  out.u8(record.fogIntensity).u8(record.fogColour[0]).u8(record.fogColour[1]).u8(record.fogColour[2]);
  out.f32(record.fogStart).f32(record.fogEnd);
  // Without a flare direction the record stops here at 20 bytes; with one it adds 8 more to reach
  // 28.
  if (!record.flareDirection) return out;
  for (std::int8_t component : *record.flareDirection) out.u8(static_cast<std::uint8_t>(component));
  out.u8(record.driftAmount).u8(record.windStrength);
  for (std::int8_t component : record.windDirection) out.u8(static_cast<std::uint8_t>(component));
  return out;
}

}  // namespace

std::vector<std::uint8_t> environmentFile(const std::vector<EnvironmentEntry>& entries) {
  constexpr std::uint32_t kHeaderBytes = 40;
  constexpr std::uint32_t kEntryBytes = 20;
  BinaryWriter file;
  file.fixedText("environment", 32).u32(static_cast<std::uint32_t>(entries.size())).u32(0);
  std::uint32_t offset = kHeaderBytes + kEntryBytes * static_cast<std::uint32_t>(entries.size());
  BinaryWriter records;
  for (const EnvironmentEntry& entry : entries) {
    const BinaryWriter record = environmentRecord(entry.record);
    const auto size = static_cast<std::uint32_t>(record.size());
    // sizeOverride changes only the stored size; the offset still advances by the real size, so
    // later entries keep their true positions.
    file.fixedText(entry.name, 12).u32(offset).u32(entry.sizeOverride.value_or(size));
    records.bytes({reinterpret_cast<const char*>(record.data().data()), record.size()});
    offset += size;
  }
  file.bytes({reinterpret_cast<const char*>(records.data().data()), records.size()});
  return file.data();
}

}  // namespace formats
