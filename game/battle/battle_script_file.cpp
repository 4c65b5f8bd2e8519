#include <string>

#include "game/battle/battle_files.h"
#include "game/data/ascii_text.h"
#include "library/floadman.h"
#include "platform/message_box.h"

namespace game {

namespace {

constexpr int kScriptItemBlock = 100;
constexpr int kScriptLimitBlock = 200;
constexpr int kScriptExpressionBlock = 300;
constexpr int kThrowBlock = 100;
constexpr char kThrowBlockEnd[] = "end_throw";

// The reader every battle text file is read with: remarks from "//" or ";" to the line end.
bool OpenBattleTextFile(::vkt::CFileLoadMan& loader, std::string_view path) {
  if (!loader.Open(std::string(path).c_str())) return false;
  loader.AddRemarksSymbol("//");
  loader.AddRemarksSymbol(";");
  return true;
}

}  // namespace

int ReadBattleScriptFile(std::string_view path, std::vector<ScriptItem>& items, std::vector<ScriptLimit>& limits,
                         std::vector<ScriptExpression>& expressions) {
  ::vkt::CFileLoadMan loader(1024, 128);
  if (!OpenBattleTextFile(loader, path)) {
    platform::messageBox("Open file error");
    return 0;
  }
  loader.AddFileBlockItem(1, "begin-script-item", "end-script-item", kScriptItemBlock);
  loader.AddFileBlockItem(2, "begin-script-limit", "end-script-limit", kScriptLimitBlock);
  loader.AddFileBlockItem(3, "begin-script-exp", "end-script-exp", kScriptExpressionBlock);
  while (loader.Flip()) {
    int lineNumber = 0;  // written for the reader's eye only
    switch (loader.GetFlipValue()) {
      case kScriptItemBlock: {
        ScriptItem item;
        loader >> lineNumber >> item.subject >> item.condition >> item.comparison >> item.value;
        items.push_back(item);
        break;
      }
      case kScriptLimitBlock: {
        ScriptLimit limit;
        loader >> lineNumber >> limit.scriptKey >> limit.subject >> limit.attribute >> limit.value;
        limits.push_back(limit);
        break;
      }
      case kScriptExpressionBlock: {
        ScriptExpression expression;
        loader >> lineNumber >> expression.scriptKey >> expression.kind >> expression.text;
        expressions.push_back(std::move(expression));
        break;
      }
      default:
        continue;
    }
    // A record is one line: words after its fields (an expression written with blanks, say)
    // are not taken for further records.
    loader.SkipLineNext(1);
  }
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
