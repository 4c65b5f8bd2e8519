/*
 * AmEditInput applies one typed byte at a time to its text and reports, as an AmEditEffect,
 * whether the label must be redrawn or the entry has ended.
 */
#include "game/interface/am_edit_input.h"

#include "game/interface/am_text_layout.h"

namespace game {

void AmEditInput::SetText(std::string text) {
  text_ = std::move(text);
  leadPending_ = false;
}

void AmEditInput::DropPendingLead() {
  if (leadPending_ && !text_.empty()) text_.pop_back();
  leadPending_ = false;
}

AmEditEffect AmEditInput::Type(unsigned char byte, int capacity) {
  if (byte == kBackspace) {
    leadPending_ = false;
    if (text_.empty()) return AmEditEffect::kNone;
    // AmLastCharacterStart finds where the last character begins, so a two-byte character loses
    // both bytes.
    text_.erase(AmLastCharacterStart(text_));
    return AmEditEffect::kRefresh;
  }
  if (byte == kEnter) {
    DropPendingLead();
    return AmEditEffect::kCommit;
  }
  if (byte == 0) return AmEditEffect::kNone;
  if (leadPending_) {
    text_.push_back(static_cast<char>(byte));
    leadPending_ = false;
    return AmEditEffect::kRefresh;
  }
  // The signed arithmetic lets room go negative instead of wrapping. For example, capacity 40 and
  // length 37 give room 1: a single-byte character is taken, but a lead byte needs room > 1 to
  // leave space for its trail byte.
  const long long room = static_cast<long long>(capacity) - static_cast<long long>(text_.size()) - 2;
  if (byte >= 0x80) {
    if (room > 1) {
      text_.push_back(static_cast<char>(byte));
      leadPending_ = true;
    }
    // The text now ends with a lead byte that cannot be shown alone, so nothing is redrawn until
    // the trail byte comes.
    return AmEditEffect::kNone;
  }
  if (room > 0) {
    text_.push_back(static_cast<char>(byte));
    return AmEditEffect::kRefresh;
  }
  return AmEditEffect::kNone;
}

}  // namespace game
