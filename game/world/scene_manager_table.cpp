/*
 * Looks up scene records in the resource's scene table, whose bytes are cut into fixed records of
 * kMsoulSceneBytes. Every lookup goes through the bounded record count, so positions run from 1 to
 * that count and reads stay within the table's bytes. FindSceneTableIndex scans the records in
 * order and returns the first match.
 */
#include "game/world/scene_manager_table.h"

#include <algorithm>
#include <cctype>

#include "game/data/msoul_resource.h"

namespace game {
namespace {

int SceneTableRecordCount(const CMsoulResource& resource) {
  // Example: with 100-byte records, 1050 bytes give 10 records present, so a stored count of 12
  // becomes 10 and a negative count becomes 0.
  const int present = static_cast<int>(resource.Table(kMsoulSceneTable).bytes.size() / kMsoulSceneBytes);
  return std::clamp(resource.Table(kMsoulSceneCount).count, 0, present);
}

bool SameSceneName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::span<const std::uint8_t> SceneTableRecord(const CMsoulResource& resource, int index) {
  if (index < 1 || index > SceneTableRecordCount(resource)) return {};
  return resource.Table(kMsoulSceneTable).bytes.subspan(static_cast<std::size_t>(index - 1) * kMsoulSceneBytes,
                                                       kMsoulSceneBytes);
}

std::string SceneDisplayName(std::span<const std::uint8_t> record) {
  const auto field = record.first(std::min<std::size_t>(record.size(), kSceneRecordDisplayNameBytes));
  return std::string(field.begin(), std::find(field.begin(), field.end(), std::uint8_t{0}));
}

int FindSceneTableIndex(const CMsoulResource& resource, std::string_view name) {
  // "Town.scn" is compared as "Town"; a name with no dot is compared whole, because find then
  // returns npos.
  const std::string_view bare = name.substr(0, name.find('.'));
  const int count = SceneTableRecordCount(resource);
  for (int index = 1; index <= count; ++index) {
    const auto field = SceneTableRecord(resource, index).subspan(kSceneRecordNameOffset, kSceneRecordNameBytes);
    const auto* text = reinterpret_cast<const char*>(field.data());
    // The record name ends at its first zero byte, or at the end of its 12-byte field when there
    // is none.
    const std::string_view recordName(text, static_cast<std::size_t>(std::find(text, text + field.size(), '\0') - text));
    if (SameSceneName(bare, recordName)) return index;
  }
  return 0;
}

}  // namespace game
