// A stage's random-encounter table, read from the encounter fields of its scene-table record.
#include "game/components/byte_cursor.h"
#include "game/flow/field_interactions.h"

namespace game {

void ReadSceneEncounters(EncounterTable& table, std::span<const std::uint8_t> record) {
  const bool keptMask = table.maskOn;
  table = EncounterTable{};
  table.maskOn = keptMask;
  if (record.size() < kSceneRecordCountFactorOffset + 2) return;
  ByteCursor ids(record.subspan(kSceneRecordEnemyIdsOffset, EncounterTable::kMaxEnemyIds * 2));
  std::vector<int> enemies;
  for (int i = 0; i < EncounterTable::kMaxEnemyIds; ++i) enemies.push_back(ids.I16());
  table.SetEnemies(enemies);
  ByteCursor fields(record.subspan(kSceneRecordBattleStagesOffset));
  table.battleStages[0] = fields.I16();
  table.battleStages[1] = fields.I16();
  table.stepThreshold = fields.I16();
  table.rate = fields.I16();
  table.countFactor = fields.I16();
}

}  // namespace game
