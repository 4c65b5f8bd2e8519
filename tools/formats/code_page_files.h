// Builds the files of the GB2312/Big5 code-page converter: the two character tables (arrays
// of two-byte entries; unmapped entries stay zero), the phrase index (".inx") and the phrase
// file (".bin"), each of the last two in its binary and its text form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace formats {

// One character: its two bytes and the two bytes of the other code page.
struct CodePageMapping {
  std::uint8_t lead = 0;
  std::uint8_t trail = 0;
  std::uint8_t toLead = 0;
  std::uint8_t toTrail = 0;
};

// "GBTOBig.bin": 94 x 94 entries, GB2312 lead and trail 0xA1..0xFE.
std::vector<std::uint8_t> gbToBig5Table(const std::vector<CodePageMapping>& mappings);
// "BigTOGB.bin": 94 rows of 191 entries, Big5 lead from 0xA1, trail from 0x40.
std::vector<std::uint8_t> big5ToGbTable(const std::vector<CodePageMapping>& mappings);

struct PhraseIndexEntry {
  std::string gb2312Key;  // one two-byte character
  std::string big5Key;
  std::int32_t total = 0;
  std::int32_t first = 0;
  std::int32_t last = 0;
};
std::vector<std::uint8_t> phraseIndexBinary(const std::vector<PhraseIndexEntry>& entries);
std::vector<std::uint8_t> phraseIndexText(const std::vector<PhraseIndexEntry>& entries);

struct PhraseEntry {
  std::string gb2312;
  std::string big5;
};
std::vector<std::uint8_t> phraseFileBinary(const std::vector<PhraseEntry>& phrases);
std::vector<std::uint8_t> phraseFileText(const std::vector<PhraseEntry>& phrases);

}  // namespace formats
