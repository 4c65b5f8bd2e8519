/*
 * Renders the battle data files as CRLF text or as a little-endian binary. Each writer takes a
 * declared count that defaults to the real number of records. The records themselves are all
 * written regardless of the declared count, so counts can disagree with the contents.
 */
#include "tools/formats/battle_files_writer.h"

#include <sstream>

#include "tools/formats/binary_writer.h"

namespace formats {

std::string hitVertexText(const std::vector<BattleHitVertices>& records, std::optional<int> declaredCount) {
  std::ostringstream out;
  out << "Hit reference points of the enemy models\r\n#Describle\r\nCount "
      << declaredCount.value_or(static_cast<int>(records.size())) << "\r\n#EndDescrible\r\n#Begin\r\n";
  for (const auto& record : records) {
    out << record.key;
    // Each record is one line: the key, then its twelve points separated by spaces, printed with
    // the stream's default precision.
    for (float value : record.points) out << ' ' << value;
    out << "\r\n";
  }
  return out.str();
}

std::string battleScriptText(const BattleScriptFile& file) {
  std::ostringstream out;
  out << "// battle scripts\r\nbegin-script-item\r\n";
  // Line numbers restart at 0 in each of the three blocks.
  int line = 0;
  for (const auto& item : file.items)
    out << line++ << ' ' << item.subject << ' ' << item.condition << ' ' << item.comparison << ' ' << item.value
        << "\r\n";
  out << "end-script-item\r\n; limits\r\nbegin-script-limit\r\n";
  line = 0;
  for (const auto& limit : file.limits)
    out << line++ << ' ' << limit.scriptKey << ' ' << limit.subject << ' ' << limit.attribute << ' ' << limit.value
        << "\r\n";
  out << "end-script-limit\r\nbegin-script-exp\r\n";
  line = 0;
  for (const auto& expression : file.expressions)
    out << line++ << ' ' << expression.scriptKey << ' ' << expression.kind << ' ' << expression.text << "\r\n";
  out << "end-script-exp\r\n";
  return out.str();
}

std::string throwDataText(const std::vector<BattleThrowBlock>& blocks) {
  std::ostringstream out;
  out << "// throw points of the trap battle\r\n";
  for (const auto& block : blocks) {
    out << "begin_throw\r\n"
        << block.declaredCount.value_or(static_cast<int>(block.points.size())) << ' ' << block.trapLevel << "\r\n";
    for (const auto& point : block.points) out << point[0] << ' ' << point[1] << ' ' << point[2] << "\r\n";
    out << "end_throw\r\n";
  }
  return out.str();
}

std::vector<std::uint8_t> actionTableFile(const std::vector<BattleActionTableSet>& sets,
                                          std::optional<std::int32_t> declaredSets) {
  BinaryWriter out;
  // Two zero words, then the set count. Each set is its key, transition count and action count,
  // then 6-word transitions and 24-word actions. For example, one set with 2 transitions and 1
  // action gives 12 + 12 + 48 + 96 = 168 bytes.
  out.i32(0).i32(0).i32(declaredSets.value_or(static_cast<std::int32_t>(sets.size())));
  for (const auto& set : sets) {
    out.i32(set.key)
        .i32(set.declaredTransitions.value_or(static_cast<std::int32_t>(set.transitions.size())))
        .i32(set.declaredActions.value_or(static_cast<std::int32_t>(set.actions.size())));
    for (const auto& transition : set.transitions)
      for (std::int32_t word : transition) out.i32(word);
    for (const auto& action : set.actions)
      for (std::int32_t word : action) out.i32(word);
  }
  return out.data();
}

}  // namespace formats
