// Least form of the hero fighter: it loads its soul, model, kind and radius; commands,
// messages and gauges come later.
#include "game/battle/hero_fighter.h"

#include "game/data/game_database.h"

namespace game {

CFMaster::CFMaster() = default;

CFMaster::~CFMaster() = default;

const char* CFMaster::ModelFileFor(int kind, int variant) {
  if (kind == 1) return variant == 1 ? "m001.mcb" : "m002.mcb";
  return variant == 3 ? "m004.mcb" : "m005.mcb";
}

int CFMaster::Load(CBattleSys* owner, int heroId) {
  battle = owner;
  CGDMainManSoul* record = g_gameDataBase.FindMainManSoul(heroId);
  if (!record) return 0;
  soul = record;
  if (!CreateModel(ModelFileFor(record->id, record->headValue))) return 0;
  radius = kHeroRadius;
  loaded = record->id == 1 ? 0x10000 : 0x20000;
  mode = record->id == 1 ? 1 : 5;
  return 1;
}

int CFMaster::ChangeHP(int delta, int* applied) { return soul ? soul->AddAttributeBonus(6, delta, applied) : 0; }

int CFMaster::MakeMessage(int, FighterMessage&) { return 0; }

int CFMaster::ReceiveMessage(const FighterMessage&) { return 0; }

void CFMaster::RefreshGauges() {}

}  // namespace game
