// The party's leader: the hero soul of the first member.
#pragma once

#include "game/data/game_database.h"

namespace game {

// Null when the party has no member or the leader's soul is not in the database.
inline CGDMainManSoul* FindPartyLeader(CGameDataBase& database) {
  return database.party.members.empty() ? nullptr : database.FindMainManSoul(database.party.members.front());
}

}  // namespace game
