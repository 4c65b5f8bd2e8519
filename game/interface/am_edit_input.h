// The typing rules of the toolkit's one-line edit label, on its text alone: Backspace removes
// the last character (both bytes of a two-byte one), Enter ends the entry, a lead byte waits
// for its trail byte, and characters are taken only while room is left.
#pragma once

#include <string>

namespace game {

enum class AmEditEffect {
  kNone,     // nothing to show (the text may hold a lead byte waiting for its trail byte)
  kRefresh,  // the text changed: show it again
  kCommit,   // Enter: the entry ends
};

class AmEditInput {
 public:
  static constexpr unsigned char kBackspace = 8;
  static constexpr unsigned char kEnter = 13;

  // One typed byte, with `capacity` the bytes the label can show (2 x characters per line x
  // lines); a character is taken while capacity - length - 2 leaves room for it. A pending lead
  // byte takes the next byte as its trail byte, whatever its value. A NUL byte is ignored.
  AmEditEffect Type(unsigned char byte, int capacity);
  // A lead byte still waiting (at Enter or when the entry loses focus) is dropped.
  void DropPendingLead();

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  bool LeadPending() const { return leadPending_; }

 private:
  std::string text_;
  bool leadPending_ = false;
};

}  // namespace game
