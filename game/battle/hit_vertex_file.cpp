#include <cstdlib>
#include <string>

#include "engine/core/qx_unloadable.h"
#include "game/battle/battle_files.h"
#include "game/components/data_file_bytes.h"
#include "game/data/ascii_text.h"

namespace game {

namespace {

// Reads a plain text the way a text stream does: whole lines, or blank-separated words.
class HitVertexText {
 public:
  explicit HitVertexText(std::string text) : text_(std::move(text)) {}

  bool AtEnd() const { return at_ >= text_.size(); }

  // The next line without its line end (and without a carriage return before it).
  std::string_view Line() {
    const std::size_t start = at_;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string::npos) end = text_.size();
    at_ = end < text_.size() ? end + 1 : end;
    std::string_view line(text_.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

  void SkipRestOfLine() { Line(); }

  // The next word; empty at the end of the text.
  std::string_view Word() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    const std::size_t start = at_;
    while (at_ < text_.size() && !IsBlank(text_[at_])) ++at_;
    return std::string_view(text_.data() + start, at_ - start);
  }

  // The next number word into `value`, a malformed one read as 0; false when the text has ended.
  bool Float(float& value) {
    const std::string word(Word());
    value = std::strtof(word.c_str(), nullptr);
    return !word.empty();
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

  std::string text_;
  std::size_t at_ = 0;
};

}  // namespace

// Every enemy looks its hit points up here, and one without them is fought all the same: a file
// that does not open, declares no record or ends before the records it declares is told once a
// run.
bool ReadHitVertexFile(std::string_view name, std::vector<HitVertexRecord>& records) {
  const auto bytes = ReadDataFileBytes(name);
  if (!bytes) {
    QxTellUnloadableFileOnce(name);
    return false;
  }
  HitVertexText text(std::string(bytes->begin(), bytes->end()));

  std::int32_t count = 0;
  while (!text.AtEnd()) {
    const std::string_view line = text.Line();
    if (EqualIgnoringAsciiCase(line, "#EndDescrible")) break;
    if (!EqualIgnoringAsciiCase(line, "#Describle")) continue;
    text.Word();  // a label of any text
    count = LeadingDecimal(text.Word());
    text.SkipRestOfLine();
  }
  if (count < 1) {
    QxTellUnloadableFileOnce(name);
    return false;
  }

  while (!text.AtEnd() && !EqualIgnoringAsciiCase(text.Line(), "#Begin")) {
  }
  bool whole = true;
  for (std::int32_t i = 0; i < count && whole; ++i) {
    const std::string_view key = text.Word();
    if (key.empty()) {
      whole = false;
      break;
    }
    HitVertexRecord record;
    record.key = key;
    for (float& value : record.points) whole = text.Float(value) && whole;
    text.SkipRestOfLine();
    if (record.key.size() <= HitVertexRecord::kMaxKeyLength) records.push_back(std::move(record));
  }
  if (!whole) QxTellUnloadableFileOnce(name);
  return true;
}

}  // namespace game
