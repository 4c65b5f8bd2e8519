// The layout shared by the save files: the numbered slots "save\GhSave%02d.sav" (with their
// automap ".map" and thumbnail ".bmp" companions) and the super save ".\save\GhSSave00.sav".
// A file begins with a table of 12-byte section entries
//   {int16 type, uint16 element size, int16 count, uint16 length (low 16 bits), int32 offset}
// (11 in a slot, 5 in the super save), and the sections follow it in entry order without gaps.
// An element size of 0 marks an absent section.
#pragma once

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game {

class ByteCursor;

enum SaveSectionType : std::int16_t {
  kSaveHeaderText = 0,
  kSaveSummarySection = 1,
  kSavePartySection = 2,
  kSaveHeroSouls = 3,
  kSaveFlagsAndSwitches = 4,
  kSavePlainRunCounts = 5,
  kSaveSceneStates = 6,
  kSaveEventState = 7,
  kSaveItemPool = 8,
  kSaveSwitchLists = 9,
  kSaveTalkData = 10,
  kSaveRunCounts = 11,
  kSaveShopList = 12,
};

constexpr std::size_t kSaveEntryBytes = 12;
constexpr int kSlotSectionCount = 11;
constexpr int kSuperSaveSectionCount = 5;
constexpr std::size_t kSaveSummaryLength = 100;
constexpr int kLastSaveSlot = 400;

// Byte offsets of the 100-byte summary.
struct SaveSummaryField {
  static constexpr std::size_t kVersionText = 0;  // 32 bytes, NUL-terminated
  static constexpr std::size_t kVersion = 32;
  static constexpr std::size_t kSectionCount = 34;
  static constexpr std::size_t kLeaderId = 36;
  static constexpr std::size_t kSceneIndex = 38;  // 1-based in the scene table
  static constexpr std::size_t kLeaderLevel = 40;
  static constexpr std::size_t kTickCount = 44;
  static constexpr std::size_t kMoney = 48;
  static constexpr std::size_t kPosition = 52;   // 3 floats
  static constexpr std::size_t kDirection = 64;  // 3 floats
  static constexpr std::size_t kSaveName = 76;   // 21 bytes
  static constexpr std::size_t kSaveNameBytes = 21;
};

struct SaveSectionEntry {
  std::int16_t type = 0;
  std::uint16_t elementSize = 0;
  std::int16_t count = 0;
  std::uint16_t length = 0;
  std::int32_t offset = 0;
};

// A section on its way into a file; its length and offset follow from where it lands.
struct SaveSectionBlock {
  std::int16_t type = 0;
  std::uint16_t elementSize = 0;
  std::int16_t count = 1;
  std::vector<std::uint8_t> bytes;

  // One block whose element size is its (16-bit) length.
  static SaveSectionBlock Single(std::int16_t type, std::vector<std::uint8_t> bytes, std::int16_t count = 1);
};

// "save\GhSave%02d.<extension>".
std::string SaveSlotFileName(int slot, const char* extension);
inline constexpr const char* kSuperSaveFileName = ".\\save\\GhSSave00.sav";

// The file: a table of `tableEntries` entries (unused ones zero), then the sections in order.
// Offsets are absolute; each entry keeps the low 16 bits of its length.
std::vector<std::uint8_t> BuildSaveFile(std::span<const SaveSectionBlock> sections, int tableEntries);

// Reads the table's entries; none when the file is shorter than the table.
std::optional<std::vector<SaveSectionEntry>> ReadSaveTable(std::span<const std::uint8_t> file, int tableEntries);

// A section found in a file, with its bytes.
struct SaveFileSection {
  SaveSectionEntry entry;
  std::span<const std::uint8_t> bytes;
};

// The sections a reader visits, in table order: one entry until the summary is read, then as
// many as the summary's section count (at most the table's). Absent entries (element size 0) are
// passed over; a summary whose length is not 100 is visited and ends the visit (the debug text
// "Save file version no compatible!"). A hero-soul section's bytes run to the next entry's offset
// (or the file's end), since its 16-bit length cannot hold a long section.
struct SaveSectionVisit {
  std::vector<SaveFileSection> sections;
  // The table lists a section (an entry whose element size is not 0) that the visit left.
  bool leftListedSections = false;
};
// None when a visited section's bytes leave the file or reach into the table, or the hero-soul
// extent disagrees with its length.
std::optional<SaveSectionVisit> VisitSaveSections(std::span<const std::uint8_t> file, int tableEntries);

// The super save's header text scrambled by its key, with the closing NUL.
std::vector<std::uint8_t> ScrambleSuperSaveHeader();
// 1 when the bytes (up to the first NUL) unscramble to the header text, ignoring case.
bool IsSuperSaveHeader(std::span<const std::uint8_t> bytes);

// A counted array: an int16 element count, then the elements, each appended by `put`. A
// list longer than an int16 can count keeps its first 32,767 elements.
template <class Range, class Put>
void PutCountedArray(std::vector<std::uint8_t>& out, const Range& elements, Put put) {
  constexpr std::size_t kMaxCounted = 32767;
  const std::size_t count = std::min<std::size_t>(std::size(elements), kMaxCounted);
  out.push_back(static_cast<std::uint8_t>(count));
  out.push_back(static_cast<std::uint8_t>(count >> 8));
  std::size_t written = 0;
  for (const auto& element : elements) {
    if (written++ == count) break;
    put(out, element);
  }
}

// Reads an int16 element count whose elements (at least `elementBytes` each) must fit in the
// bytes left; a negative count, or one that does not fit, fails the cursor and yields 0.
int ReadSaveCount(ByteCursor& cursor, std::size_t elementBytes);

}  // namespace game
