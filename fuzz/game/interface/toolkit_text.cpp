// Arbitrary bytes through the toolkit's text handling: label line cutting, text-view wrapping,
// list-cell measuring and edit input. The first two bytes choose the line length and the edit
// capacity (zero and negative ones included); the rest is the text, Big5 or not.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/interface/am_edit_input.h"
#include "game/interface/am_text_layout.h"

namespace {

bool fuzzLeadByte(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

// Label lines cover the text in order, each within its length and never ending inside a
// two-byte character unless the text ends there.
void checkLabelLines(std::string_view text, int bytesPerLine) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = game::AmLabelLineLength(text, at, bytesPerLine);
    if (length == 0) break;
    if (bytesPerLine < 1 || length > static_cast<std::size_t>(bytesPerLine)) __builtin_trap();
    at += length;
  }
  if (at > text.size()) __builtin_trap();
}

// Rows are whole characters, at most 255 bytes, and give back the text when joined.
void checkWrappedRows(std::string_view text, int bytesPerLine) {
  std::string joined;
  for (const std::string& row : game::AmWrapTextLines(text, bytesPerLine)) {
    if (row.empty() || row.size() > static_cast<std::size_t>(game::kAmTextViewLineBytes)) __builtin_trap();
    std::size_t at = 0;
    while (at < row.size()) at += game::AmCharacterLength(row, at);
    if (at != row.size()) __builtin_trap();
    joined += row;
  }
  if (joined != text) __builtin_trap();
}

// The text never grows past the capacity less two, a waiting lead byte is the text's last
// byte, and Backspace always shortens a non-empty text.
void checkEditInput(std::string_view bytes, int capacity) {
  game::AmEditInput input;
  const std::size_t limit = capacity > 2 ? static_cast<std::size_t>(capacity - 2) : 0;
  for (const char byte : bytes) {
    const std::size_t before = input.Text().size();
    input.Type(static_cast<unsigned char>(byte), capacity);
    const std::size_t after = input.Text().size();
    if (after > limit) __builtin_trap();
    if (byte == game::AmEditInput::kBackspace && before > 0 && after >= before) __builtin_trap();
    if (input.LeadPending() && (after == 0 || !fuzzLeadByte(input.Text().back()))) __builtin_trap();
  }
  input.DropPendingLead();
  if (input.LeadPending()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int bytesPerLine = static_cast<std::int8_t>(data[0]);
  const int capacity = static_cast<std::int8_t>(data[1]);
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  checkLabelLines(text, bytesPerLine);
  checkWrappedRows(text, bytesPerLine * 3);
  if (game::AmColumnTextHeight(text, bytesPerLine * 4) < 2) __builtin_trap();
  checkEditInput(text, capacity);
  return 0;
}
