// The four data files under the battle creature directory that configure every battle, read
// once when the battle system is built: the enemies' hit reference points ("HitVertice.txt"),
// the battle scripts ("sbe.sc"), the trap battle's throw points ("scriptdata.txt") and the
// fighters' action sets ("gbs.acb").
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/components/battle_action.h"

namespace game {

inline constexpr char kBattleCreatureDirectory[] = ".\\creature\\battle\\";
// The action table, as the error box that tells a battle refused for want of it names it.
inline constexpr char kActionTablePath[] = "creature\\battle\\gbs.acb";

// Four hit reference points of one enemy model: head front, head behind, body front, body
// behind, three floats each. The key is the model number written in decimal.
struct HitVertexRecord {
  static constexpr std::size_t kMaxKeyLength = 63;
  std::string key;
  std::array<float, 12> points{};
};

// Reads a hit-vertex description: the record count after "#Describle", then that many
// records after "#Begin". True when the count was at least 1 (the records are appended);
// false when the file does not open or declares no record. Either, or a file that ends before
// the records it declares, is told.
bool ReadHitVertexFile(std::string_view name, std::vector<HitVertexRecord>& records);

// A condition on a subject, addressed by its position in the file.
struct ScriptItem {
  std::int32_t subject = 0;
  std::int32_t condition = 0;
  std::int32_t comparison = 0;
  std::int32_t value = 0;
};

struct ScriptLimit {
  std::int32_t scriptKey = 0;
  std::int32_t subject = 0;
  std::int32_t attribute = 0;
  std::int32_t value = 0;
};

inline constexpr std::int32_t kScriptWinExpression = 1;  // any other kind is the lose expression

struct ScriptExpression {
  std::int32_t scriptKey = 0;
  std::int32_t kind = 0;
  std::string text;
};

// Reads the three blocks of a battle-script file, appending in file order; each record's fields
// are read with the text loader's operators (a malformed number reads as they convert it, a
// record short of a field reads on into the next line) and its line is then passed. 1 when the
// file opened; 0, told with the game's error box naming it and then the box "Open file error",
// when it does not. A damaged file (a record line short of a field or with a number field that
// is no plain decimal number, a block left open at the end, a block missing) is read as it
// stands and told with the game's error box, once a run.
int ReadBattleScriptFile(std::string_view path, std::vector<ScriptItem>& items, std::vector<ScriptLimit>& limits,
                         std::vector<ScriptExpression>& expressions);

class CBattleScriptData {
 public:
  int Load(std::string_view path) { return ReadBattleScriptFile(path, items, limits, expressions); }

  std::vector<ScriptItem> items;
  std::vector<ScriptLimit> limits;
  std::vector<ScriptExpression> expressions;
};

// The trap battle's throw points: a later block adds its points and replaces count and level.
struct BattleThrowData {
  std::int32_t pointCount = 0;
  std::int32_t trapLevel = 0;
  std::vector<std::array<float, 3>> points;
};

// 1 when the file opened (its blocks read into `data`), else 0.
int ReadThrowDataFile(std::string_view path, BattleThrowData& data);

struct BattleActionSet {
  std::int32_t key = 0;
  std::vector<BattleActionTransition> transitions;
  std::vector<BattleActionWords> actions;
};

// Reads the action table at `path`, appending its sets in file order. 1 when every set was read;
// 0, with a developer trace, when the file does not open or its counts do not fit its bytes:
// the sets read whole before the damage are appended, the damaged one and those after it are
// not (a fighter without its set cannot fight).
int LoadActionSets(std::string_view path, std::vector<BattleActionSet>& list);
// The table of the battle creature directory (kActionTablePath).
int LoadActionTable(std::vector<BattleActionSet>& list);

// The first set with the key, or null.
const BattleActionSet* FindActionSet(const std::vector<BattleActionSet>& list, std::int32_t key);

}  // namespace game
