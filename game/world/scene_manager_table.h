// The scene table of "msoul.res" as the scene manager reads it (kMsoulSceneTable, counted by
// kMsoulSceneCount): the scene's display name in the 12 bytes from byte 0 of its record, its base
// name in the 12 bytes from byte 12, its flag byte at byte 24. Records are read within their
// bytes, and a count above the records present is bounded by them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game {

class CMsoulResource;

constexpr int kSceneRecordDisplayNameBytes = 12;
constexpr int kSceneRecordNameOffset = 12;
constexpr int kSceneRecordNameBytes = 12;
constexpr int kSceneRecordFlagOffset = 24;
constexpr std::uint8_t kSceneRecordFewLights = 0x20;  // the society's light setting 1, else 3

// The 1-based position of the scene's record: the name up to its first "." compared without
// regard to case with each record's name (within its field); 0 when none matches.
int FindSceneTableIndex(const CMsoulResource& resource, std::string_view name);
// The record at a 1-based position, or an empty span.
std::span<const std::uint8_t> SceneTableRecord(const CMsoulResource& resource, int index);
// The name the player sees (Big5): the text at the start of a record, up to its terminator
// and never past the 12 bytes before the base name; empty for an empty record.
std::string SceneDisplayName(std::span<const std::uint8_t> record);

}  // namespace game
