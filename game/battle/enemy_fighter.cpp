// Least form of the enemy fighter: it loads its soul copy and model, and releases them; it
// has no behaviour yet.
#include "game/battle/enemy_fighter.h"

#include <cstring>

#include "game/data/game_database.h"

namespace game {

CFEnemy::CFEnemy() = default;

CFEnemy::~CFEnemy() { Release(); }

int CFEnemy::Load(CBattleSys* owner, int id) {
  battle = owner;
  const CGDEnemySoul* record = g_gameDataBase.FindEnemySoul(id);
  if (!record) return 0;
  enemySoul = std::make_unique<CGDEnemySoul>(*record);
  soul = enemySoul.get();
  const std::string modelName(enemySoul->name.data(), strnlen(enemySoul->name.data(), enemySoul->name.size()));
  if (!CreateModel(modelName + ".mcb")) return 0;
  SetRanges(kBodyRadius, 100.0f, 500.0f, 1000.0f);
  loaded = 1;
  return 1;
}

void CFEnemy::Release() {
  target = nullptr;
  blocker = nullptr;
  state = nullptr;
  FreeModel();
  soul = nullptr;
  enemySoul.reset();
  CFightingMan::Release();
}

int CFEnemy::Tick(int ticks) { return CFightingMan::Tick(ticks); }

void CFEnemy::GetHoldInfo(int* value, int* valid) {
  if (value) *value = holdState ? -1 : holdValue;
  if (valid) *valid = holdState ? 0 : 1;
}

int CFEnemy::ChangeHP(int delta, int* applied) { return soul ? soul->AddAttributeBonus(6, delta, applied) : 0; }

int CFEnemy::MakeMessage(int, FighterMessage&) { return 0; }

int CFEnemy::ReceiveMessage(const FighterMessage&) { return 0; }

int CFEnemy::ModelNumber() const { return enemySoul ? enemySoul->id : -1; }

}  // namespace game
