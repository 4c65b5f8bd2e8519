// The save sections the game object builds from the game database: the party (its eight
// words, member ids and five item categories) and the hero souls, each soul's changing state
// in a fixed order. Readers decode into fresh objects, so a damaged section changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/data/main_man_soul.h"
#include "game/data/party_data.h"

namespace game {

std::vector<std::uint8_t> EncodePartySection(const CGDPartyData& party);
// The party's words, members and items; none when the bytes do not hold them.
std::optional<CGDPartyData> DecodePartySection(std::span<const std::uint8_t> bytes);

// One record per soul, in the given order: id, the second word, attributes, statuses, the 30
// status effect lists, the guard lists by ascending kind, the six equipment slots (the
// equipped id and, when not 0, the item), the unlocked record numbers, the ability progress
// and the acquired abilities.
std::vector<std::uint8_t> EncodeHeroSouls(std::span<const CGDMainManSoul> souls);
// `count` records, each holding only the saved state; none when the bytes do not hold them.
std::optional<std::vector<CGDMainManSoul>> DecodeHeroSouls(std::span<const std::uint8_t> bytes, int count);
// Puts the saved state of a decoded record onto the soul (its unsaved tables stay).
void RestoreHeroSoul(CGDMainManSoul& soul, const CGDMainManSoul& saved);

}  // namespace game
