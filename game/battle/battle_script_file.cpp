#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/qx_unloadable.h"
#include "game/battle/battle_files.h"
#include "game/data/ascii_text.h"
#include "library/floadman.h"
#include "platform/debug_trace.h"
#include "platform/message_box.h"

namespace game {

namespace {

constexpr int kScriptItemBlock = 100;
constexpr int kScriptLimitBlock = 200;
constexpr int kScriptExpressionBlock = 300;
constexpr int kScriptBlockCount = 3;
constexpr int kThrowBlock = 100;
constexpr char kThrowBlockEnd[] = "end_throw";
// The box of a script file that cannot be read, missing or damaged.
constexpr char kScriptFileMessage[] = "Open file error";

// A script file that cannot be read, missing or damaged: the file told, then the script's own box.
void RefuseScriptFile(std::string_view path) {
  QxTellUnloadableFile(path);
  platform::messageBox(kScriptFileMessage);
}

// The reader every battle text file is read with: remarks from "//" or ";" to the line end.
bool OpenBattleTextFile(::vkt::CFileLoadMan& loader, std::string_view path) {
  if (!loader.Open(std::string(path).c_str())) return false;
  loader.AddRemarksSymbol("//");
  loader.AddRemarksSymbol(";");
  return true;
}

// One record line of a block: `numbers` whole decimal numbers, then, when `text` is given, one
// word more; words after these are not read (an expression written with blanks is taken up to
// its first blank). False when the line holds fewer words or a field that is not a number.
bool ReadScriptRecord(const std::vector<std::string>& words, std::span<std::int32_t> numbers, std::string* text) {
  if (words.size() < numbers.size() + (text ? 1 : 0)) return false;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::optional<std::int32_t> number = WholeDecimal(words[i]);
    if (!number) return false;
    numbers[i] = *number;
  }
  if (text) *text = words[numbers.size()];
  return true;
}

bool IsScriptRecordBlock(int flip) {
  return flip == kScriptItemBlock || flip == kScriptLimitBlock || flip == kScriptExpressionBlock;
}

// The record of a block's line appended to its list; false when the line is damaged.
bool AppendScriptRecord(int block, const std::vector<std::string>& words, std::vector<ScriptItem>& items,
                        std::vector<ScriptLimit>& limits, std::vector<ScriptExpression>& expressions) {
  std::array<std::int32_t, 5> fields{};  // a line number first, written for the reader's eye only
  switch (block) {
    case kScriptItemBlock:
      if (!ReadScriptRecord(words, fields, nullptr)) return false;
      items.push_back({fields[1], fields[2], fields[3], fields[4]});
      return true;
    case kScriptLimitBlock:
      if (!ReadScriptRecord(words, fields, nullptr)) return false;
      limits.push_back({fields[1], fields[2], fields[3], fields[4]});
      return true;
    default: {
      ScriptExpression expression;
      if (!ReadScriptRecord(words, std::span(fields).first(3), &expression.text)) return false;
      expression.scriptKey = fields[1];
      expression.kind = fields[2];
      expressions.push_back(std::move(expression));
      return true;
    }
  }
}

}  // namespace

int ReadBattleScriptFile(std::string_view path, std::vector<ScriptItem>& items, std::vector<ScriptLimit>& limits,
                         std::vector<ScriptExpression>& expressions) {
  ::vkt::CFileLoadMan loader(1024, 128);
  if (!OpenBattleTextFile(loader, path)) {
    RefuseScriptFile(path);
    return 0;
  }
  loader.AddFileBlockItem(1, "begin-script-item", "end-script-item", kScriptItemBlock);
  loader.AddFileBlockItem(2, "begin-script-limit", "end-script-limit", kScriptLimitBlock);
  loader.AddFileBlockItem(3, "begin-script-exp", "end-script-exp", kScriptExpressionBlock);
  // Read into lists of their own: a damaged file adds nothing.
  std::vector<ScriptItem> readItems;
  std::vector<ScriptLimit> readLimits;
  std::vector<ScriptExpression> readExpressions;
  std::vector<std::string> words;
  int openBlock = 0;
  int blocksEnded = 0;
  bool damagedLine = false;
  for (bool more = true; more && !damagedLine;) {
    more = loader.Flip() != 0;
    const int flip = loader.GetFlipValue();
    if (flip & ::vkt::kFlipBegin) {
      openBlock = flip & ~::vkt::kFlipBegin;
    } else if (flip & ::vkt::kFlipEnd) {
      openBlock = 0;
      ++blocksEnded;
    } else if (more && IsScriptRecordBlock(flip)) {
      damagedLine = loader.ReadLineWords(words) == 0 ||
                    !AppendScriptRecord(flip, words, readItems, readLimits, readExpressions);
    }
  }
  if (damagedLine || openBlock != 0) {
    std::string why = damagedLine ? " has a damaged line:" : " ends inside a block";
    constexpr std::size_t kTracedWords = 8;
    for (std::size_t i = 0; damagedLine && i < words.size() && i < kTracedWords; ++i) why += " " + words[i];
    platform::debugTrace("The battle script " + std::string(path) + why + "; it was not read");
    RefuseScriptFile(path);
    return 0;
  }
  // A file cut between its blocks reads whole without the later ones; the blocks it read are
  // kept, and the file told.
  if (blocksEnded < kScriptBlockCount) QxTellUnloadableFile(path);
  items.insert(items.end(), readItems.begin(), readItems.end());
  limits.insert(limits.end(), readLimits.begin(), readLimits.end());
  expressions.insert(expressions.end(), std::make_move_iterator(readExpressions.begin()),
                     std::make_move_iterator(readExpressions.end()));
  return 1;
}

int ReadThrowDataFile(std::string_view path, BattleThrowData& data) {
  ::vkt::CFileLoadMan loader(1024, 128);
  if (!OpenBattleTextFile(loader, path)) return 0;
  loader.AddFileBlockItem(1, "begin_throw", kThrowBlockEnd, kThrowBlock);
  while (loader.Flip()) {
    if (loader.GetFlipValue() != kThrowBlock) continue;
    loader >> data.pointCount >> data.trapLevel;
    // A count larger than the points present takes those present: reading stops at the
    // block's end word, which the next Flip still has to see.
    for (std::int32_t i = 0; i < data.pointCount && !loader.End() &&
                             !EqualIgnoringAsciiCase(loader.GetCurWord(), kThrowBlockEnd);
         ++i) {
      std::array<float, 3> point{};
      loader >> point[0] >> point[1] >> point[2];
      data.points.push_back(point);
    }
  }
  return 1;
}

}  // namespace game
