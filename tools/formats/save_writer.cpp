#include "tools/formats/save_writer.h"

#include <cstring>

#include "tools/formats/binary_writer.h"

namespace formats {

std::vector<std::uint8_t> buildSaveFile(const std::vector<SaveSectionSpec>& sections, int tableEntries) {
  BinaryWriter file;
  std::uint32_t offset = 12u * static_cast<std::uint32_t>(tableEntries);
  for (int i = 0; i < tableEntries; ++i) {
    if (static_cast<std::size_t>(i) >= sections.size()) {
      file.u32(0).u32(0).u32(0);
      continue;
    }
    const SaveSectionSpec& section = sections[static_cast<std::size_t>(i)];
    const auto length = section.length.value_or(static_cast<std::uint16_t>(section.bytes.size()));
    file.u16(static_cast<std::uint16_t>(section.type))
        .u16(section.elementSize.value_or(length))
        .u16(static_cast<std::uint16_t>(section.count))
        .u16(length)
        .i32(section.offset.value_or(static_cast<std::int32_t>(offset)));
    offset += static_cast<std::uint32_t>(section.bytes.size());
  }
  for (std::size_t i = 0; i < sections.size() && i < static_cast<std::size_t>(tableEntries); ++i)
    file.bytes({reinterpret_cast<const char*>(sections[i].bytes.data()), sections[i].bytes.size()});
  return file.data();
}

std::vector<std::uint8_t> buildSaveSummary(const SaveSummarySpec& summary) {
  BinaryWriter out;
  out.fixedText(summary.versionText, 32)
      .u16(100)
      .u16(static_cast<std::uint16_t>(summary.sectionCount))
      .u16(static_cast<std::uint16_t>(summary.leaderId))
      .u16(static_cast<std::uint16_t>(summary.sceneIndex))
      .u16(static_cast<std::uint16_t>(summary.level))
      .u16(0)
      .i32(summary.ticks)
      .i32(summary.money);
  for (float value : summary.position) out.f32(value);
  for (float value : summary.direction) out.f32(value);
  out.fixedText(summary.saveName, 21).fixedText("", 3);
  return out.data();
}

}  // namespace formats
