// The one rule by which a slot's bytes are taken as a game: a load applies it to the slot it
// reads, before anything of the running game changes, and a save to the bytes it is about to
// write, so that the game never writes a slot its own load would refuse.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "game/flow/save_slot_content.h"

namespace game {

class CGameMain;

// The slot read and checked whole (ParseSaveSlot against the game's event count, scene table and
// hero souls), with the sections that their owners read from a file (the item pool, the talk
// variables, the shop sale list) and the leader's kind; none, with a debug text, when any of it
// is refused. The scene file the slot enters is the load's own check.
std::optional<ParsedSaveSlot> AcceptSaveSlot(const CGameMain& game, std::span<const std::uint8_t> file);

}  // namespace game
