// The super save ".\save\GhSSave00.sav": what the end of a game of hero choice 1 hands to a
// new game of hero choice 2. Its five sections are the summary, the keyed header text, the
// 256-byte switch bits, the run counts and the pending switches.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace game {

// What the summary of a super save holds.
struct SuperSaveSummary {
  std::int16_t leaderId = 0;
  std::int16_t sceneIndex = 0;  // 1-based in the scene table
  std::int16_t leaderKills = 0;  // the leader's attribute 26
  std::int32_t ticks = 0;
  std::int32_t money = 0;
  std::array<float, 3> position{};
  std::array<float, 3> direction{};
};

struct SuperSaveContent {
  SuperSaveSummary summary;
  std::array<std::uint8_t, 256> switchBits{};
  std::vector<std::uint8_t> runCounts;        // a run-count section body (first event, counts)
  std::vector<std::uint8_t> pendingSwitches;  // int32 count, then {int32 object, int32 state}
};

std::vector<std::uint8_t> BuildSuperSave(const SuperSaveContent& content);
// Writes the file (through a temporary file; the "save" folder is made when missing); false
// when it could not be written, the old file then kept.
bool WriteSuperSaveFile(const SuperSaveContent& content);

// 1 when the file's first two entries pass: a header text that unscrambles to the super
// save's (case-blind; else the debug text "Illegial Save file!") and a summary of 100 bytes
// (else "Save file version no compatible!"). 0 for a missing, foreign or damaged file.
int CheckSuperSaveFile();
int CheckSuperSave(std::span<const std::uint8_t> file);

// The sections the super save holds (switch bits, run counts, pending switches: the ones
// absent stay empty, `hasSwitchBits` tells); none when the file is missing or damaged.
struct SuperSaveRead {
  bool hasSwitchBits = false;
  std::array<std::uint8_t, 256> switchBits{};
  std::vector<std::uint8_t> runCounts;
  std::vector<std::uint8_t> pendingSwitches;
};
std::optional<SuperSaveRead> ReadSuperSaveFile();
std::optional<SuperSaveRead> ParseSuperSave(std::span<const std::uint8_t> file);

}  // namespace game
