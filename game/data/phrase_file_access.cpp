/*
 * Looks up phrase ranges in the converter's index file and reads single phrase records from its
 * phrase file, in the binary or text form that SetFiles chose. Each lookup opens its file afresh
 * and closes it through the unique_ptr deleter, so no file stays open between calls.
 * PhraseWordReader splits the text form into words of bounded width separated by white space. The
 * binary form is read as fixed-size records. A field without a terminator is cut at its width.
 */
#include "game/data/phrase_file_access.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "game/data/ascii_text.h"
#include "game/components/byte_cursor.h"
#include "platform/files.h"

namespace game {

namespace {

constexpr char kPhraseFileHeader[] = "Language Convert File";
constexpr long kPhraseHeaderSize = sizeof kPhraseFileHeader - 1;  // 21, no terminator
constexpr int kPhraseTextWidth = 128;                             // each phrase column
constexpr long kPhraseRecordSize = 2 * kPhraseTextWidth;
constexpr int kIndexRecordSize = 20;
constexpr int kIndexKeyWidth = 4;  // a two-byte character and its terminator

struct ClosePhraseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using PhraseFile = std::unique_ptr<std::FILE, ClosePhraseFile>;

// The text of a zero-terminated field; a field without a terminator ends at its width.
std::string FieldText(const std::uint8_t* field, std::size_t width) {
  const char* text = reinterpret_cast<const char*>(field);
  // strnlen stops at width, so a field that fills its width with no zero yields exactly width
  // bytes and reads nothing past the field.
  return std::string(text, strnlen(text, width));
}

// Reads the text forms as the C library's formatted input reads them: words separated by
// white space, each at most `width` bytes.
class PhraseWordReader {
 public:
  explicit PhraseWordReader(std::FILE* file) : file_(file) {}

  // The next word; nothing at the end of the file or for a word wider than `width`.
  std::optional<std::string> Next(std::size_t width) {
    int c;
    // Skips leading white space. Afterwards c holds the first byte that is not a space, or EOF,
    // and the next loop takes it as the word's first character.
    while ((c = std::fgetc(file_)) != EOF && IsSpace(c)) {
    }
    std::string word;
    for (; c != EOF && !IsSpace(c); c = std::fgetc(file_)) {
      // Once width bytes are collected, any further byte that is not a space rejects the word, and
      // the rest of that word is left unread.
      if (word.size() == width) return std::nullopt;
      word.push_back(static_cast<char>(c));
    }
    if (word.empty()) return std::nullopt;
    return word;
  }
  bool Expect(std::string_view literal) {
    const auto word = Next(literal.size());
    return word && *word == literal;
  }
  // A word that is a whole decimal number (out-of-range values saturate).
  std::optional<int> Number() {
    const auto word = Next(16);
    if (!word) return std::nullopt;
    // digits is where the digits must start: one past a leading sign. "-12" passes, while a lone
    // "+" or "12a" fails.
    const std::size_t digits = (*word)[0] == '-' || (*word)[0] == '+' ? 1 : 0;
    if (digits == word->size() || word->find_first_not_of("0123456789", digits) != std::string::npos)
      return std::nullopt;
    return LeadingDecimal(*word);
  }

 private:
  // This is the C locale's isspace set: the space and the bytes 9 to 13, tab through carriage
  // return.
  static bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  std::FILE* file_;
};

struct PhraseIndexRecord {
  std::string keys[2];
  PhraseRange range;
};

// The next record of a text index, or nothing at its end or at a malformed record.
std::optional<PhraseIndexRecord> NextTextIndexRecord(PhraseWordReader& words) {
  PhraseIndexRecord record;
  // The labels and values must come in a fixed order. Any mismatch ends the scan, so FindKey never
  // sees the records after a malformed one.
  if (!words.Expect("GB:")) return std::nullopt;
  // Keys are read at width 3, which is the four-byte key field less its terminator.
  auto gb = words.Next(kIndexKeyWidth - 1);
  if (!gb || !words.Expect("Big:")) return std::nullopt;
  auto big5 = words.Next(kIndexKeyWidth - 1);
  // The Total value must be a number but is then discarded; only StartPos and EndPos form the
  // range.
  if (!big5 || !words.Expect("Total:") || !words.Number() || !words.Expect("StartPos:")) return std::nullopt;
  const auto first = words.Number();
  if (!first || !words.Expect("EndPos:")) return std::nullopt;
  const auto last = words.Number();
  if (!last) return std::nullopt;
  record.keys[kGb2312Column] = std::move(*gb);
  record.keys[kBig5Column] = std::move(*big5);
  record.range = {*first, *last};
  return record;
}

std::optional<PhraseIndexRecord> NextBinaryIndexRecord(std::FILE* file) {
  std::uint8_t bytes[kIndexRecordSize];
  if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return std::nullopt;
  PhraseIndexRecord record;
  record.keys[kGb2312Column] = FieldText(bytes, kIndexKeyWidth);
  record.keys[kBig5Column] = FieldText(bytes + kIndexKeyWidth, kIndexKeyWidth);
  // Bytes 8 to 11 hold the total and are skipped; bytes 12 to 19 give the first and last phrase.
  ByteCursor numbers(std::span<const std::uint8_t>(bytes).subspan(12));
  record.range.first = numbers.I32();
  record.range.last = numbers.I32();
  return record;
}

std::optional<PhrasePair> ReadBinaryPhrase(std::FILE* file, int n) {
  char header[kPhraseHeaderSize];
  // The header is checked on every read, so a file without it yields nothing even for a record
  // that exists.
  if (std::fread(header, 1, sizeof header, file) != sizeof header ||
      std::memcmp(header, kPhraseFileHeader, sizeof header) != 0)
    return std::nullopt;
  std::uint8_t record[kPhraseRecordSize];
  // Record n starts after the 21-byte header, at 256 * n; for example, n = 2 seeks to 21 + 512 =
  // 533. A record past the end fails the full-size fread.
  if (std::fseek(file, kPhraseHeaderSize + kPhraseRecordSize * n, SEEK_SET) != 0 ||
      std::fread(record, 1, sizeof record, file) != sizeof record)
    return std::nullopt;
  return PhrasePair{FieldText(record, kPhraseTextWidth), FieldText(record + kPhraseTextWidth, kPhraseTextWidth)};
}

std::optional<PhrasePair> ReadTextPhrase(std::FILE* file, int n) {
  PhraseWordReader words(file);
  // Skips the two header lines of six and four words without checking what they say.
  constexpr int kHeaderWords = 6 + 4;
  for (int i = 0; i < kHeaderWords; ++i)
    if (!words.Next(kPhraseTextWidth - 1)) return std::nullopt;
  // Scans records from the start up to n, so the work grows with n. Reaching the end of the file
  // or a malformed record before n yields nothing.
  for (int record = 0;; ++record) {
    if (!words.Expect("GB:")) return std::nullopt;
    auto gb = words.Next(kPhraseTextWidth - 1);
    if (!gb || !words.Expect("Big:")) return std::nullopt;
    auto big5 = words.Next(kPhraseTextWidth - 1);
    if (!big5) return std::nullopt;
    if (record == n) return PhrasePair{std::move(*gb), std::move(*big5)};
  }
}

}  // namespace

void CPhraseFileAccess::SetFiles(std::string baseName, bool binary) {
  baseName_ = std::move(baseName);
  binary_ = binary;
}

std::string CPhraseFileAccess::FilePath(const char* extension) const {
  return directory_ + "\\" + baseName_ + extension;
}

std::optional<PhraseRange> CPhraseFileAccess::FindKey(std::string_view key, int column) const {
  if (column != kGb2312Column && column != kBig5Column) return std::nullopt;
  PhraseFile file(platform::openFile(FilePath(".inx"), binary_ ? "rb" : "r"));
  if (!file) return std::nullopt;
  PhraseWordReader words(file.get());
  // binary_ picks the reader. The first record whose key matches, ignoring ASCII case, wins, so a
  // later duplicate key is never returned.
  while (auto record = binary_ ? NextBinaryIndexRecord(file.get()) : NextTextIndexRecord(words))
    if (EqualIgnoringAsciiCase(record->keys[column], key)) return record->range;
  return std::nullopt;
}

std::optional<PhrasePair> CPhraseFileAccess::ReadPhrase(int n) const {
  if (n < 0) return std::nullopt;
  PhraseFile file(platform::openFile(FilePath(".bin"), binary_ ? "rb" : "r"));
  if (!file) return std::nullopt;
  return binary_ ? ReadBinaryPhrase(file.get(), n) : ReadTextPhrase(file.get(), n);
}

}  // namespace game
