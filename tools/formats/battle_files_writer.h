// Builds the battle's data files for tests and the demo data: hit reference points
// ("HitVertice.txt"), battle scripts ("sbe.sc"), throw points ("scriptdata.txt") and the
// action table ("gbs.acb"), with wrong counts on request.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace formats {

struct BattleHitVertices {
  std::string key;
  std::array<float, 12> points{};
};

// "#Describle" with the count (the records' number unless given), then the records after "#Begin".
std::string hitVertexText(const std::vector<BattleHitVertices>& records, std::optional<int> declaredCount = {});

struct BattleScriptItem {
  std::int32_t subject = 0, condition = 0, comparison = 0, value = 0;
};
struct BattleScriptLimit {
  std::int32_t scriptKey = 0, subject = 0, attribute = 0, value = 0;
};
struct BattleScriptExpression {
  std::int32_t scriptKey = 0, kind = 0;
  std::string text;  // written as one word
};
struct BattleScriptFile {
  std::vector<BattleScriptItem> items;
  std::vector<BattleScriptLimit> limits;
  std::vector<BattleScriptExpression> expressions;
};

// The three blocks, each line led by its line number, with a remark line in each form.
std::string battleScriptText(const BattleScriptFile& file);

struct BattleThrowBlock {
  std::int32_t trapLevel = 0;
  std::vector<std::array<float, 3>> points;
  std::optional<int> declaredCount;  // the points' number unless given
};

std::string throwDataText(const std::vector<BattleThrowBlock>& blocks);

struct BattleActionTableSet {
  std::int32_t key = 0;
  std::vector<std::array<std::int32_t, 6>> transitions;
  std::vector<std::array<std::int32_t, 24>> actions;
  std::optional<std::int32_t> declaredTransitions, declaredActions;
};

std::vector<std::uint8_t> actionTableFile(const std::vector<BattleActionTableSet>& sets,
                                          std::optional<std::int32_t> declaredSets = {});

}  // namespace formats
