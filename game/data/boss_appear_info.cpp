/*
 * Loads the boss appearance table once at construction, reading the file byte by byte and parsing
 * each line into an entry. Lines that yield nothing are dropped, so entry numbers count only the
 * kept lines, not file lines. Fields are split on tabs, commas and spaces; ids come before the
 * first colon and keywords after it.
 */
#include "game/data/boss_appear_info.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/data/ascii_text.h"
#include "platform/files.h"

namespace game {

namespace {

bool IsBossFieldSeparator(char c) { return c == '\t' || c == ',' || c == ' '; }

// The non-empty fields of a text cut at every tab, comma or space.
std::vector<std::string_view> BossLineFields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsBossFieldSeparator(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !IsBossFieldSeparator(text[at])) ++at;
    if (at > start) fields.push_back(text.substr(start, at - start));
  }
  return fields;
}

// An id field: "id", or "id*n" / "idxn" for n copies.
void AppendBossIds(std::string_view field, std::vector<std::int32_t>& ids) {
  // LeadingDecimal stops at the '*' or 'x', so "1202*2" gives id 1202 and count 2; "1202x" gives
  // count 0 and adds nothing, as does id 0.
  const std::int32_t id = LeadingDecimal(field);
  const std::size_t repeat = field.find_first_of("*x");
  const std::int32_t count = repeat == std::string_view::npos ? 1 : LeadingDecimal(field.substr(repeat + 1));
  if (id == 0 || count <= 0) return;
  const std::size_t room = BossAppearEntry::kMaxIds - ids.size();
  // Capping at the remaining room keeps every entry at or under kMaxIds ids.
  ids.insert(ids.end(), std::min(static_cast<std::size_t>(count), room), id);
}

void ReadBossWords(std::string_view text, BossAppearEntry& entry) {
  // Upper-casing lets "endgame" and "auto7" match.
  const std::string words = AsciiUpper(text);
  for (std::string_view word : BossLineFields(words)) {
    if (word == "ENDGAME") entry.endOfGame = 1;
    const std::size_t autoAt = word.find("AUTO");
    if (autoAt == std::string_view::npos) continue;
    std::string rest(word);
    // The four letters are removed wherever they stand, so "AUTO7" gives 7 while "XAUTO7" leaves
    // "X7", which gives 0; a later AUTO word replaces an earlier one.
    rest.erase(autoAt, 4);
    entry.autoEventNumber = LeadingDecimal(rest);
  }
}

}  // namespace

std::optional<BossAppearEntry> ParseBossAppearLine(std::string_view line) {
  if (std::none_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  // The search starts at index 1, so a colon in the first byte does not end the id part.
  const std::size_t colon = line.size() > 1 ? line.find(':', 1) : std::string_view::npos;
  const std::string_view idPart = line.substr(0, colon);
  BossAppearEntry entry;
  const auto fields = BossLineFields(idPart);
  // Field 0 is skipped, so the leading number of a line is not stored.
  for (std::size_t i = 1; i < fields.size(); ++i) AppendBossIds(fields[i], entry.bossIds);
  if (colon != std::string_view::npos) ReadBossWords(line.substr(colon + 1), entry);
  return entry;
}

GhAppearBossInfo::GhAppearBossInfo() {
  std::FILE* file = platform::openFile(kFileName, "rb");
  if (!file) return;
  std::string line;
  auto finishLine = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (auto entry = ParseBossAppearLine(line)) entries_.push_back(std::move(*entry));
    line.clear();
  };
  for (int c; (c = std::fgetc(file)) != EOF;) {
    if (c == '\n')
      finishLine();
    else
      line.push_back(static_cast<char>(c));
  }
  // A last line without a newline is still parsed.
  if (!line.empty()) finishLine();
  std::fclose(file);
}

const BossAppearEntry* GhAppearBossInfo::Entry(int number) const {
  // The 64-bit subtraction keeps a number near the int minimum from overflowing; with first number
  // 1, number 3 gives index 2.
  const std::int64_t index = std::int64_t{number} - firstEntryNumber_;
  if (index < 0 || index >= static_cast<std::int64_t>(entries_.size())) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

}  // namespace game
