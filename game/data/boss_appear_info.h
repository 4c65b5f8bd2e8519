// The boss appearance table "./resource/bi.dat": one entry per line, each a list of boss ids
// with an AUTO event number and an end-of-game flag. A line such as
//   3, 1201 1202*2 : AUTO7 endgame
// holds the ids 1201, 1202, 1202 (the first field is not stored; "*n" or "xn" repeats an id),
// AUTO event 7 and the end-of-game flag. Lines without a digit are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

struct BossAppearEntry {
  // An entry never holds more ids than this, so that a repeat count such as "7*2000000000"
  // cannot exhaust memory; real entries list a handful of bosses.
  static constexpr std::size_t kMaxIds = 4096;

  std::vector<std::int32_t> bossIds;  // repeats kept
  std::int32_t autoEventNumber = -1;  // -1 when the line names none
  std::int32_t endOfGame = 0;         // 0 or 1
};

// One line of the table (without its line end); nothing for a line without a decimal digit.
std::optional<BossAppearEntry> ParseBossAppearLine(std::string_view line);

class GhAppearBossInfo {
 public:
  static constexpr const char* kFileName = "./resource/bi.dat";
  static constexpr const char* kShownName = "resource\\bi.dat";  // as the player is told of it

  // Reads the table; a missing or unreadable file leaves it empty.
  GhAppearBossInfo();

  // Entry number n (the first is FirstEntryNumber()); null for numbers outside the table.
  const BossAppearEntry* Entry(int number) const;
  int FirstEntryNumber() const { return firstEntryNumber_; }
  const std::vector<BossAppearEntry>& Entries() const { return entries_; }

 private:
  std::int32_t firstEntryNumber_ = 1;
  std::vector<BossAppearEntry> entries_;
};

}  // namespace game
