// The .res container of the game's fixed data: 46 header bytes that nothing reads, the int16
// section count at byte 46, a table of 12-byte section entries, then the sections. Both
// resource files ("RiZiri.res", "msoul.res") share it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/assets/qx_assets.h"

namespace game {

constexpr std::uint64_t kResCountOffset = 46;
constexpr std::uint64_t kResTableOffset = 48;
constexpr std::uint64_t kResEntryBytes = 12;

// A section entry; an index entry of an indexed section has the same layout.
struct ResSectionEntry {
  std::uint16_t type = 0;  // low 15 bits the section type (0 ends the table), bit 15 an index
  std::uint16_t spare = 0;
  std::int16_t count = 0;  // records (or index entries)
  std::uint16_t size = 0;  // bytes of the section, index included
  std::uint32_t offset = 0;

  int SectionType() const { return type & 0x7FFF; }
  bool Indexed() const { return (type & 0x8000) != 0; }
};

// Decodes `count` entries from 12-byte records.
std::vector<ResSectionEntry> DecodeResEntries(std::span<const std::uint8_t> bytes, std::size_t count);

// An open container with its section table read.
struct ResContainer {
  QxFileHandle file;
  std::uint64_t fileSize = 0;
  std::vector<ResSectionEntry> entries;
};
// Opens a container through the file resolver and reads its table; nullopt when the file
// does not open, the count is negative or the table runs past the end of the file.
std::optional<ResContainer> OpenResContainer(std::string_view name);

}  // namespace game
