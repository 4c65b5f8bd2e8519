// The phrase files of the code-page converter: an index (".inx") that gives, for a two-byte
// character, the range of phrase records that begin with it, and the phrase file (".bin")
// whose records pair a GB2312 phrase with its Big5 phrase. Both come in a binary and a text
// form:
//   index, binary: 20-byte records {char[4] GB2312 key, char[4] Big5 key, int32 total,
//                  int32 first phrase, int32 last phrase};
//   index, text:   "GB: %s Big: %s Total: %d StartPos: %d EndPos: %d" per record;
//   phrases, binary: "Language Convert File", then 256-byte records {char[128] GB2312,
//                  char[128] Big5};
//   phrases, text: two header lines of six and four words, then "GB: %s Big: %s" per record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Columns of the index and phrase records.
enum PhraseColumn { kGb2312Column = 0, kBig5Column = 1 };

struct PhraseRange {
  int first = 0;
  int last = 0;
};

struct PhrasePair {
  std::string gb2312;
  std::string big5;
  const std::string& In(int column) const { return column == kBig5Column ? big5 : gb2312; }
};

class CPhraseFileAccess {
 public:
  explicit CPhraseFileAccess(std::string directory) : directory_(std::move(directory)) {}

  // Names the files: the directory, "\", the base name and ".inx" or ".bin".
  void SetFiles(std::string baseName, bool binary);
  const std::string& BaseName() const { return baseName_; }
  bool Binary() const { return binary_; }

  // The phrase range of the first index record whose key in the column equals the key
  // (ASCII case ignored); nothing for a missing file or key.
  std::optional<PhraseRange> FindKey(std::string_view key, int column) const;
  // Phrase record n; nothing when the file is missing or damaged or has no record n.
  std::optional<PhrasePair> ReadPhrase(int n) const;

 private:
  std::string FilePath(const char* extension) const;

  std::string directory_;
  bool binary_ = false;
  std::string baseName_;
};

}  // namespace game
