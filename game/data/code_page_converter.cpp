/*
 * Converts text between GB2312 and Big5. Each two-byte character is replaced from a loaded table
 * entry or kept as it is, unless phrase mode finds a phrase starting there, whose replacement is
 * used instead. Configure sets the direction and reloads both tables; ConvertText then picks the
 * direction or passes the text through. One converter is shared by the process through
 * GetCodePageConverter, and DrawConvertedText routes sprite text through it.
 */
#include "game/data/code_page_converter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "game/data/ascii_text.h"
#include "platform/files.h"

namespace game {

namespace {

constexpr std::uint8_t kFirstLead = 0xA1;
constexpr std::uint8_t kFirstGbTrail = 0xA1;
constexpr std::uint8_t kFirstBig5Trail = 0x40;
constexpr std::size_t kGbRowLength = 94;
constexpr std::size_t kBig5RowLength = 191;

// The table file's entries, at most `size` bytes; empty when the file is missing.
std::vector<std::uint8_t> ReadCodePageTable(const std::string& path, std::size_t size) {
  std::vector<std::uint8_t> table(size);
  std::FILE* file = platform::openFile(path, "rb");
  if (!file) return {};
  // Masking off the low bit keeps only whole two-byte entries: a 2049-byte read keeps 2048 bytes,
  // and a short file yields a shorter table.
  table.resize(std::fread(table.data(), 1, size, file) & ~std::size_t{1});
  std::fclose(file);
  return table;
}

}  // namespace

// phrases_ and both paths are built from directory_, which works because directory_ is declared
// before them; reordering the members would make them read it before it is built.
CCodePageConverter::CCodePageConverter(std::string directory)
    : directory_(std::move(directory)),
      phrases_(directory_),
      gbToBig5Path_(directory_ + "\\GBTOBig.bin"),
      big5ToGbPath_(directory_ + "\\BigTOGB.bin") {}

bool CCodePageConverter::Configure(int source, int target, std::string phraseBaseName, bool binaryPhraseFiles) {
  source_ = source;
  target_ = target;
  // Tables are reloaded on each call, so a file missing now empties a table loaded earlier.
  gbToBig5_ = ReadCodePageTable(gbToBig5Path_, kGbToBig5TableSize);
  big5ToGb_ = ReadCodePageTable(big5ToGbPath_, kBig5ToGbTableSize);
  phraseMode_ = !phraseBaseName.empty();
  phrases_.SetFiles(std::move(phraseBaseName), binaryPhraseFiles);
  return !gbToBig5_.empty() && !big5ToGb_.empty();
}

std::string CCodePageConverter::ConvertText(std::string_view text) const {
  if (source_ == kCodePageGb2312 && target_ == kCodePageBig5) return Convert(text, true);
  if (source_ == kCodePageBig5 && target_ == kCodePageGb2312) return Convert(text, false);
  return std::string(text);
}

bool CCodePageConverter::LookUp(bool fromGb2312, std::uint8_t lead, std::uint8_t trail, char out[2]) const {
  std::size_t entry;
  if (fromGb2312) {
    // A trail of 0xFF lies past its row; a lead of 0xFF past the table, as the size check finds.
    if (trail == 0xFF) return false;
    // Convert has already checked lead >= 0xA1 and trail >= 0xA1. Lead 0xB0 with trail 0xA1 gives
    // entry 94 x 15 + 0 = 1410, bytes 2820 and 2821.
    entry = kGbRowLength * (lead - kFirstLead) + (trail - kFirstGbTrail);
  } else {
    // Trail 0xFF gives 191 and is rejected; lead 0xA4 with trail 0x40 gives entry 191 x 3 = 573,
    // bytes 1146 and 1147.
    if (trail - kFirstBig5Trail >= static_cast<int>(kBig5RowLength)) return false;
    entry = kBig5RowLength * (lead - kFirstLead) + (trail - kFirstBig5Trail);
  }
  const std::vector<std::uint8_t>& table = fromGb2312 ? gbToBig5_ : big5ToGb_;
  // A short table leaves entries past its end unmapped; when false is returned, out keeps the
  // bytes the caller put there.
  if (2 * entry + 1 >= table.size() || table[2 * entry] == 0) return false;
  out[0] = static_cast<char>(table[2 * entry]);
  out[1] = static_cast<char>(table[2 * entry + 1]);
  return true;
}

bool CCodePageConverter::FindPhrase(std::string_view text, std::size_t at, bool fromGb2312,
                                    std::string& replacement, std::size_t& matched) const {
  const int column = fromGb2312 ? kGb2312Column : kBig5Column;
  // Phrases are looked up by their first two bytes; the range gives the record numbers to try, in
  // order.
  const auto range = phrases_.FindKey(text.substr(at, 2), column);
  if (!range) return false;
  for (int n = std::max(range->first, 0); n <= range->last; ++n) {
    const auto phrase = phrases_.ReadPhrase(n);
    if (!phrase) return false;  // past the last record
    const std::string& input = phrase->In(column);
    // An empty phrase would match without consuming any text.
    if (input.empty() || !EqualIgnoringAsciiCase(text.substr(at, input.size()), input)) continue;
    // The replacement is the other column of the same record.
    replacement = phrase->In(1 - column);
    matched = input.size();
    return true;
  }
  return false;
}

std::string CCodePageConverter::Convert(std::string_view text, bool fromGb2312) const {
  const std::uint8_t firstTrail = fromGb2312 ? kFirstGbTrail : kFirstBig5Trail;
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    // A byte below 0xA1, a lead at the very end, or a trail below the code page's first trail is
    // copied alone, and the scan moves on one byte.
    if (lead < kFirstLead || at + 1 == text.size() || static_cast<std::uint8_t>(text[at + 1]) < firstTrail) {
      out.push_back(text[at++]);
      continue;
    }
    // The original pair is the fallback: LookUp overwrites it only when the table maps the
    // character.
    char converted[2] = {text[at], text[at + 1]};
    LookUp(fromGb2312, lead, static_cast<std::uint8_t>(text[at + 1]), converted);
    std::string replacement;
    std::size_t matched = 0;
    // A phrase match wins over the table and may consume more than two bytes.
    if (phraseMode_ && FindPhrase(text, at, fromGb2312, replacement, matched)) {
      out += replacement;
      at += matched;
    } else {
      out.append(converted, 2);
      at += 2;
    }
  }
  return out;
}

CCodePageConverter* GetCodePageConverter() {
  // The lambda runs once, on the first call; a failure to read the working folder is kept, so
  // every later call also returns null.
  static const std::unique_ptr<CCodePageConverter> shared = []() -> std::unique_ptr<CCodePageConverter> {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) return nullptr;
    return std::make_unique<CCodePageConverter>(folder.string());
  }();
  return shared.get();
}

std::string ConvertTextCodePage(std::string_view text) {
  const CCodePageConverter* converter = GetCodePageConverter();
  return converter ? converter->ConvertText(text) : std::string(text);
}

void DrawConvertedText(QxSpriteHandle sprite, int image, int x, int y, const char* text, int red, int green,
                       int blue) {
  constexpr std::size_t kDrawnTextMax = 255;
  const std::string_view original = text ? std::string_view(text) : std::string_view();
  // The cut to 255 bytes happens before conversion, and a null text draws an empty string.
  const std::string converted = ConvertTextCodePage(original.substr(0, kDrawnTextMax));
  QxSpriteFrameDrawText(sprite, image, x, y, converted.c_str(), red, green, blue);
}

}  // namespace game
