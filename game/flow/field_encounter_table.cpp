// A stage's random-encounter table, read from the encounter fields of its scene-table record.
#include "game/components/byte_cursor.h"
#include "game/flow/field_interactions.h"
#include "platform/random.h"

namespace game {

void ReadSceneEncounters(EncounterTable& table, std::span<const std::uint8_t> record) {
  // The mask flag survives the reset; every other field starts from its default.
  const bool keptMask = table.maskOn;
  table = EncounterTable{};
  table.maskOn = keptMask;
  // A record ending before the count-factor field leaves the table empty apart from the mask.
  if (record.size() < kSceneRecordCountFactorOffset + 2) return;
  ByteCursor ids(record.subspan(kSceneRecordEnemyIdsOffset, EncounterTable::kMaxEnemyIds * 2));
  std::vector<int> enemies;
  // Reads kMaxEnemyIds 16-bit ids; SetEnemies stops at the first zero.
  for (int i = 0; i < EncounterTable::kMaxEnemyIds; ++i) enemies.push_back(ids.I16());
  table.SetEnemies(enemies);
  ByteCursor fields(record.subspan(kSceneRecordBattleStagesOffset));
  // The five fields are read one after another from the battle-stages offset: two stages,
  // threshold, rate, count factor.
  table.battleStages[0] = fields.I16();
  table.battleStages[1] = fields.I16();
  table.stepThreshold = fields.I16();
  table.rate = fields.I16();
  table.countFactor = fields.I16();
}

int ChooseBattleStage(const EncounterTable& table, bool scripted) {
  std::vector<int> stages;
  for (int stage : table.battleStages)
    if (stage != 0) stages.push_back(stage);
  // Zero stages are skipped; with none left the result is 0.
  if (stages.empty()) return 0;
  if (scripted) return stages.front();
  // A scripted battle takes the first non-zero stage. Otherwise, example: two stages and a draw of
  // 20000 give 40000 / 32768 = 1, the second stage.
  return stages[static_cast<std::size_t>(platform::rand() * static_cast<int>(stages.size()) / 32768)];
}

}  // namespace game
