#include <array>
#include <optional>
#include <set>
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
constexpr std::size_t kScriptBlockCount = 3;
// A record of a script block: its number fields (a line number first, written for the reader's
// eye only), then, for an expression, its text as one word.
struct ScriptRecordShape {
  std::size_t numbers;
  std::size_t words;
};
constexpr ScriptRecordShape kScriptNumbersRecord{5, 5};
constexpr ScriptRecordShape kScriptExpressionRecord{3, 4};
constexpr int kThrowBlock = 100;
constexpr char kThrowBlockEnd[] = "end_throw";

// The reader every battle text file is read with: remarks from "//" or ";" to the line end.
bool OpenBattleTextFile(::vkt::CFileLoadMan& loader, std::string_view path) {
  if (!loader.Open(std::string(path).c_str())) return false;
  loader.AddRemarksSymbol("//");
  loader.AddRemarksSymbol(";");
  return true;
}

// What the reader sees of a damaged script, which it reads past all the same: a record line
// short of a field or with a field that is no plain number, a block left open at the end, or one
// of the three blocks never ended (the file cut before it).
class ScriptFileDamage {
 public:
  // A block's begin or end word.
  void Follow(int flip) {
    if (flip & ::vkt::kFlipBegin) openBlock_ = flip & ~::vkt::kFlipBegin;
    if (flip & ::vkt::kFlipEnd) {
      openBlock_ = 0;
      endedBlocks_.insert(flip & ~::vkt::kFlipEnd);
    }
  }
  // A record's line: its number fields plain decimal numbers, then any word of text.
  void Check(const std::vector<std::string>& line, ScriptRecordShape shape) {
    if (damagedLine_) return;
    bool whole = line.size() >= shape.words;
    for (std::size_t i = 0; whole && i < shape.numbers; ++i) whole = WholeDecimal(line[i]).has_value();
    if (!whole) damagedLine_ = line;
  }
  // Why the file is damaged, for the developer; empty when it is not.
  std::string Why() const {
    if (damagedLine_) {
      std::string why = "a damaged line:";
      for (const std::string& word : *damagedLine_) why += " " + word;
      return why;
    }
    if (openBlock_ != 0) return "a block left open";
    if (endedBlocks_.size() < kScriptBlockCount) return "a block missing";
    return {};
  }

 private:
  std::optional<std::vector<std::string>> damagedLine_;
  int openBlock_ = 0;
  std::set<int> endedBlocks_;
};

// Reads one record at the read position with `read`, the loader's own operators: a malformed
// number reads as they convert it, and a record short of a field reads on into the lines after
// it. Then its line is passed: the line it starts on when that holds all its words (words after
// them, such as the rest of an expression written with blanks, are not read), else the line
// where the reading ended. The line it starts on is checked for damage.
template <typename Read>
void ReadScriptRecord(::vkt::CFileLoadMan& loader, ScriptRecordShape shape, ScriptFileDamage& damage, Read read) {
  std::vector<std::string> line;
  loader.PushPtr();
  loader.ReadLineWords(line);
  loader.PopPtr();
  const bool onItsLine = line.size() >= shape.words;
  if (onItsLine) loader.PushPtr();
  read();
  if (onItsLine) {
    // Passed from the record's start, so that a remark right after its last field, which the
    // operators pass with its line end, does not take the next line with it.
    loader.PopPtr();
    loader.ReadLineWords(line);
  } else {
    loader.SkipLineNext(1);
  }
  damage.Check(line, shape);
}

}  // namespace

int ReadBattleScriptFile(std::string_view path, std::vector<ScriptItem>& items, std::vector<ScriptLimit>& limits,
                         std::vector<ScriptExpression>& expressions) {
  ::vkt::CFileLoadMan loader(1024, 128);
  if (!OpenBattleTextFile(loader, path)) {
    QxTellUnloadableFileOnce(path);
    platform::messageBox("Open file error");
    return 0;
  }
  loader.AddFileBlockItem(1, "begin-script-item", "end-script-item", kScriptItemBlock);
  loader.AddFileBlockItem(2, "begin-script-limit", "end-script-limit", kScriptLimitBlock);
  loader.AddFileBlockItem(3, "begin-script-exp", "end-script-exp", kScriptExpressionBlock);
  ScriptFileDamage damage;
  while (loader.Flip()) {
    int lineNumber = 0;
    switch (loader.GetFlipValue()) {
      case kScriptItemBlock: {
        ScriptItem item;
        ReadScriptRecord(loader, kScriptNumbersRecord, damage, [&] {
          loader >> lineNumber >> item.subject >> item.condition >> item.comparison >> item.value;
        });
        items.push_back(item);
        break;
      }
      case kScriptLimitBlock: {
        ScriptLimit limit;
        ReadScriptRecord(loader, kScriptNumbersRecord, damage, [&] {
          loader >> lineNumber >> limit.scriptKey >> limit.subject >> limit.attribute >> limit.value;
        });
        limits.push_back(limit);
        break;
      }
      case kScriptExpressionBlock: {
        ScriptExpression expression;
        ReadScriptRecord(loader, kScriptExpressionRecord, damage, [&] {
          loader >> lineNumber >> expression.scriptKey >> expression.kind >> expression.text;
        });
        expressions.push_back(std::move(expression));
        break;
      }
      default:
        damage.Follow(loader.GetFlipValue());
    }
  }
  // The file's last word, when it is a block word without a line end after it, is seen only here.
  damage.Follow(loader.GetFlipValue());
  if (const std::string why = damage.Why(); !why.empty()) {
    platform::debugTrace("The battle script " + std::string(path) + " has " + why + "; it is read as it stands");
    QxTellUnloadableFileOnce(path);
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
