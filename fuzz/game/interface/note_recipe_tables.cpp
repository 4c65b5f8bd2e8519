// The event-note table and the recipe table over damaged bytes. Input: an int16 note count,
// an int16 length of the note table, the note table, then the text block (which also serves as
// the recipe table). Every note's title and body must lie inside the text block and notes must
// not overlap backwards; every recipe must have come from whole 64-byte records.
#include <cstdint>
#include <span>

#include "game/interface/event_note_page.h"
#include "game/interface/role_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int count = static_cast<std::int16_t>(data[0] | data[1] << 8);
  const std::size_t tableLength = static_cast<std::size_t>(data[2] | data[3] << 8);
  const std::span<const std::uint8_t> rest(data + 4, size - 4);
  const std::span<const std::uint8_t> table = rest.first(tableLength < rest.size() ? tableLength : rest.size());
  const std::span<const std::uint8_t> text = rest.subspan(table.size());

  std::size_t previousEnd = 0;
  for (const game::EventNote& note : game::ParseEventNotes(table, count, text)) {
    if (note.titleStart < previousEnd || note.titleStart + note.titleLength > text.size()) __builtin_trap();
    if (note.bodyStart < note.titleStart || note.bodyStart + note.bodyLength > text.size()) __builtin_trap();
    previousEnd = note.titleStart;
  }
  const auto recipes = game::ParseRecipes(text, count);
  if (recipes.size() * 64 > text.size() || (count >= 0 && recipes.size() > static_cast<std::size_t>(count)))
    __builtin_trap();
  return 0;
}
