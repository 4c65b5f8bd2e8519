/*
 * Builds the code-page converter's files as byte vectors. codePageTable places each mapping into a
 * zero-filled grid of two-byte entries. The phrase writers emit either fixed-width binary records
 * or text lines.
 */
#include "tools/formats/code_page_files.h"

#include "tools/formats/binary_writer.h"

namespace formats {

namespace {

std::vector<std::uint8_t> codePageTable(const std::vector<CodePageMapping>& mappings, int firstTrail,
                                        int rowLength) {
  constexpr int kRows = 94;
  constexpr int kFirstLead = 0xA1;
  // The table is 2*94*rowLength bytes: 17672 for GB2312 and 35908 for Big5.
  std::vector<std::uint8_t> table(static_cast<std::size_t>(2 * kRows * rowLength), 0);
  for (const CodePageMapping& mapping : mappings) {
    const int row = mapping.lead - kFirstLead;
    const int column = mapping.trail - firstTrail;
    // Mappings outside the grid are dropped; a later duplicate overwrites an earlier one.
    if (row < 0 || row >= kRows || column < 0 || column >= rowLength) continue;
    // For example, GB2312 lead 0xB0 and trail 0xA1 give row 15, column 0 and byte 2*(15*94) =
    // 2820.
    const auto entry = static_cast<std::size_t>(2 * (row * rowLength + column));
    table[entry] = mapping.toLead;
    table[entry + 1] = mapping.toTrail;
  }
  return table;
}

std::vector<std::uint8_t> textBytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

std::vector<std::uint8_t> gbToBig5Table(const std::vector<CodePageMapping>& mappings) {
  return codePageTable(mappings, 0xA1, 94);
}

std::vector<std::uint8_t> big5ToGbTable(const std::vector<CodePageMapping>& mappings) {
  return codePageTable(mappings, 0x40, 191);
}

std::vector<std::uint8_t> phraseIndexBinary(const std::vector<PhraseIndexEntry>& entries) {
  BinaryWriter writer;
  for (const PhraseIndexEntry& entry : entries)
    writer.fixedText(entry.gb2312Key, 4).fixedText(entry.big5Key, 4).i32(entry.total).i32(entry.first).i32(entry.last);
  return writer.data();
}

std::vector<std::uint8_t> phraseIndexText(const std::vector<PhraseIndexEntry>& entries) {
  std::string text;
  for (const PhraseIndexEntry& entry : entries)
    text += "GB: " + entry.gb2312Key + " Big: " + entry.big5Key + " Total: " + std::to_string(entry.total) +
            " StartPos: " + std::to_string(entry.first) + " EndPos: " + std::to_string(entry.last) + " \n";
  return textBytes(text);
}

std::vector<std::uint8_t> phraseFileBinary(const std::vector<PhraseEntry>& phrases) {
  BinaryWriter writer;
  // A 21-byte title with no terminator, followed by 256-byte records of two 128-byte texts.
  writer.bytes("Language Convert File");
  for (const PhraseEntry& phrase : phrases) writer.fixedText(phrase.gb2312, 128).fixedText(phrase.big5, 128);
  return writer.data();
}

std::vector<std::uint8_t> phraseFileText(const std::vector<PhraseEntry>& phrases) {
  // Every text line, like the title lines, ends in a space before '\n'.
  std::string text = "    Language Convert File Text Form 1   \n    GB2312 Big5 Phrase Table   \n\n\n\n";
  for (const PhraseEntry& phrase : phrases) text += "GB: " + phrase.gb2312 + " Big: " + phrase.big5 + " \n";
  return textBytes(text);
}

}  // namespace formats
