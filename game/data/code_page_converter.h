// The shared code-page converter between GB2312 and Big5 that texts pass on their way to the
// screen. As created it has no direction and no tables, and every text passes unchanged;
// `Configure` chooses a direction, loads the two character tables and may name phrase files,
// whose phrases then replace whole runs of characters.
//
// Character tables, files "GBTOBig.bin" and "BigTOGB.bin" in the converter's folder, both
// arrays of two-byte entries (lead, trail of the other code page):
//   GB2312 to Big5: 94 x 94 entries, the character (lead L, trail T, both 0xA1..0xFE) at
//                   entry 94 x (L - 0xA1) + (T - 0xA1);
//   Big5 to GB2312: rows of 191 entries, the character (lead L from 0xA1, trail T from 0x40)
//                   at entry 191 x (L - 0xA1) + (T - 0x40).
// An entry whose lead byte is 0 maps nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/twod/qx_sprites.h"
#include "game/data/phrase_file_access.h"

namespace game {

enum CodePage { kNoCodePage = -1, kCodePageGb2312 = 1, kCodePageBig5 = 2 };

class CCodePageConverter {
 public:
  static constexpr std::size_t kGbToBig5TableSize = 2 * 94 * 94;
  static constexpr std::size_t kBig5ToGbTableSize = 2 * 191 * 94;

  // Works from `directory` (the tables and phrase files lie there).
  explicit CCodePageConverter(std::string directory);

  // GB2312 text as Big5 for the source 1 and target 2, Big5 text as GB2312 for 2 and 1; any
  // other pair returns the text unchanged.
  std::string ConvertText(std::string_view text) const;

  // Sets the direction, loads both character tables from their files (a missing or short
  // file leaves the characters it lacks unchanged) and names the phrase files (phrase mode
  // is on when a base name is given). Configure(-1, -1) returns to passing every text
  // unchanged. True when both table files were found.
  bool Configure(int source, int target, std::string phraseBaseName = {}, bool binaryPhraseFiles = true);

  int SourceCode() const { return source_; }
  int TargetCode() const { return target_; }
  bool PhraseMode() const { return phraseMode_; }
  const std::string& GbToBig5TablePath() const { return gbToBig5Path_; }
  const std::string& Big5ToGbTablePath() const { return big5ToGbPath_; }

 private:
  std::string Convert(std::string_view text, bool fromGb2312) const;
  // Writes the two bytes that replace the character; false when the table has no entry.
  bool LookUp(bool fromGb2312, std::uint8_t lead, std::uint8_t trail, char out[2]) const;
  // At `at`, the first listed phrase that matches: its replacement and the matched length.
  bool FindPhrase(std::string_view text, std::size_t at, bool fromGb2312, std::string& replacement,
                  std::size_t& matched) const;

  int source_ = kNoCodePage;
  int target_ = kNoCodePage;
  bool phraseMode_ = false;
  std::string directory_;
  std::vector<std::uint8_t> gbToBig5_;
  std::vector<std::uint8_t> big5ToGb_;
  CPhraseFileAccess phrases_;
  std::string gbToBig5Path_;
  std::string big5ToGbPath_;
};

// The shared converter, created on the first call in the process's working folder; null when
// it cannot be created.
CCodePageConverter* GetCodePageConverter();
// The text converted by the shared converter (unchanged when there is none).
std::string ConvertTextCodePage(std::string_view text);
// Draws the first 255 bytes of the text, converted, into an image of a sprite.
void DrawConvertedText(QxSpriteHandle sprite, int image, int x, int y, const char* text, int red, int green,
                       int blue);

}  // namespace game
