/*
 * Writes and reads the per-save automap file. BuildAutomapFile emits the header, then one 60-byte
 * entry per grid in the map's order, each pointing at its bits, then all the bits in that same
 * order. ParseAutomapFile walks the same layout back with a ByteCursor and refuses the whole file
 * at the first entry that does not fit.
 */
#include "game/world/automap_file.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/components/byte_cursor.h"
#include "game/data/little_endian.h"
#include "game/world/automap_clip.h"

namespace game {
namespace {

constexpr float kAutomapFileVersion = 3.0f;
constexpr int kAutomapFileTextBytes = 64;
// 15 × 15 = 225 cells at one bit each round up to 29 bytes.
constexpr int kAutomapGridBytes = 29;  // 15 x 15 cells of the 120-pixel picture
// "用來儲存自動地圖的檔案" in Big5: the file's own description.
constexpr std::array<std::uint8_t, 22> kAutomapFileText = {0xa5, 0xce, 0xa8, 0xd3, 0xc0, 0x78, 0xa6, 0x73,
                                                           0xa6, 0xdb, 0xb0, 0xca, 0xa6, 0x61, 0xb9, 0xcf,
                                                           0xaa, 0xba, 0xc0, 0xc9, 0xae, 0xd7};

}  // namespace

std::vector<std::uint8_t> BuildAutomapFile(const RevealGridMap& grids) {
  std::vector<std::uint8_t> out;
  le::PutF32(out, kAutomapFileVersion);
  le::PutI32(out, static_cast<std::int32_t>(grids.size()));
  out.insert(out.end(), kAutomapFileText.begin(), kAutomapFileText.end());
  // Version, count and text take 30 bytes; zeros pad the rest of the 64-byte text field out to 72.
  out.resize(kAutomapFileHeaderBytes, 0);

  // Bits start after every entry: with two grids the first bits sit at 72 + 2 × 60 = 192 and the
  // second at 221.
  std::size_t dataOffset = kAutomapFileHeaderBytes + kAutomapFileEntryBytes * grids.size();
  for (const auto& [name, grid] : grids) {
    // One byte is always left for the zero terminator that ParseAutomapFile requires.
    const std::size_t nameLength = std::min<std::size_t>(name.size(), kAutomapFileNameBytes - 1);
    out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(nameLength));
    out.resize(out.size() + kAutomapFileNameBytes - nameLength, 0);
    le::PutF32(out, grid.originX);
    le::PutF32(out, grid.originY);
    le::PutF32(out, grid.scale);
    le::PutI32(out, grid.width);
    le::PutI32(out, grid.height);
    le::PutI32(out, static_cast<std::int32_t>(grid.bits.size()));
    le::PutI32(out, static_cast<std::int32_t>(dataOffset));
    dataOffset += grid.bits.size();
  }
  // Iterating the same map again repeats the entries' order, so each blob lands at the offset
  // written for it.
  for (const auto& entry : grids) out.insert(out.end(), entry.second.bits.begin(), entry.second.bits.end());
  return out;
}

std::optional<RevealGridMap> ParseAutomapFile(std::span<const std::uint8_t> bytes, int cellSize) {
  ByteCursor cursor(bytes);
  cursor.Skip(4);  // version
  const std::int32_t count = cursor.I32();
  cursor.Skip(kAutomapFileTextBytes);
  // Each entry needs 60 of the bytes left, so an oversized count is refused before any entry is
  // read.
  if (cursor.Failed() || count < 0 || static_cast<std::size_t>(count) > cursor.Left() / kAutomapFileEntryBytes)
    return std::nullopt;

  RevealGridMap grids;
  for (std::int32_t i = 0; i < count; ++i) {
    std::array<char, kAutomapFileNameBytes> name{};
    cursor.Bytes(std::span<char>(name));
    const float originX = cursor.F32();
    const float originY = cursor.F32();
    const float scale = cursor.F32();
    const std::int32_t width = cursor.I32();
    const std::int32_t height = cursor.I32();
    const std::int32_t size = cursor.I32();
    const std::int32_t offset = cursor.I32();
    const auto terminator = std::find(name.begin(), name.end(), '\0');
    // The offset is compared with the file size before the subtraction, so bytes.size() − offset
    // cannot wrap.
    if (cursor.Failed() || terminator == name.end() || width != kAutomapPictureSize ||
        height != kAutomapPictureSize || size != kAutomapGridBytes || offset < 0 ||
        static_cast<std::size_t>(offset) > bytes.size() || bytes.size() - offset < static_cast<std::size_t>(size))
      return std::nullopt;
    RevealGrid grid(width, height, originX, originY, scale, cellSize, size);
    std::copy_n(bytes.begin() + offset, size, grid.bits.begin());
    // emplace keeps the first grid when two names compare equal in the map.
    grids.emplace(std::string(name.begin(), terminator), std::move(grid));
  }
  return grids;
}

}  // namespace game
