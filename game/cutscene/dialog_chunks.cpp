/*
 * Reads an entry's text character by character, as single bytes or high-bit pairs, through one
 * read position that Seek, Insert and Remove keep in step with edits. ParseEntry walks the text
 * once from offset 0, switching between a name up to ':' and a body up to '#'. For each body it
 * counts the controls, double-byte characters, lines and widest line. It may rewrite a placeholder
 * name in place, and it resets the position when done.
 */
#include "game/cutscene/dialog_chunks.h"

#include <algorithm>

namespace game {

int CGDialogChunks::ReadChar(std::string& out) {
  out.clear();
  if (position_ >= Size()) return -1;
  const unsigned char lead = static_cast<unsigned char>(text_[static_cast<std::size_t>(position_)]);
  // A high byte as the last byte of the text is read as a single byte and returns 0.
  const bool pair = lead >= 0x80 && position_ + 1 < Size();
  out = text_.substr(static_cast<std::size_t>(position_), pair ? 2 : 1);
  position_ += pair ? 2 : 1;
  return pair ? 1 : 0;
}

bool CGDialogChunks::Seek(int offset) {
  if (offset < 0 || offset >= Size()) return false;
  position_ = offset;
  return true;
}

bool CGDialogChunks::Insert(int offset, const std::string& bytes) {
  if (offset < 0 || offset > Size()) return false;
  text_.insert(static_cast<std::size_t>(offset), bytes);
  if (position_ >= offset) position_ += static_cast<int>(bytes.size());
  return true;
}

bool CGDialogChunks::Remove(int offset, int length) {
  if (offset < 0 || length < 0 || offset + length >= Size()) return false;
  text_.erase(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
  // Example: position 10 with Remove(4, 3) moves to 7; a position inside the removed range lands
  // on the offset.
  if (position_ > offset) position_ = std::max(offset, position_ - length);
  return true;
}

void CGDialogChunks::ParseEntry(const char* substitute) {
  speeches_.clear();
  position_ = 0;
  DialogSpeech speech;
  std::string name;
  bool readingName = true;
  bool placeholder = false;
  int nameStart = 0;
  int column = 0;
  std::string c;
  for (;;) {
    const int at = position_;
    const int kind = ReadChar(c);
    if (kind < 0) break;
    // Only single-byte characters are tested against the markers, so the bytes of a pair never
    // match them.
    const char single = kind == 0 ? c[0] : '\0';
    if (readingName) {
      if (single != ':') {
        if (single == '*') placeholder = true;
        // A name that would not fit with its terminator ends the speeches here.
        if (name.size() + c.size() >= DialogSpeech::kNameBytes) break;
        name += c;
        continue;
      }
      std::copy(name.begin(), name.end(), speech.name.begin());
      if (substitute && placeholder) {
        // at is the offset of the ':', so the whole name is replaced; Insert then moves position_
        // past the new text, so textStart below still points just after the ':'.
        Remove(nameStart, at - nameStart);
        Insert(nameStart, std::string(substitute) + "*");
      }
      speech.textStart = position_;
      column = 0;
      readingName = false;
      continue;
    }
    if (single == '\n') {
      ++speech.controlCount;
      column = 0;
      ++speech.lines;
    } else if (single == '\r' || single == '$' || single == '^') {
      ++speech.controlCount;
    } else if (single == '#') {
      speech.textEnd = at;
      speeches_.push_back(speech);
      speech = DialogSpeech();
      name.clear();
      placeholder = false;
      readingName = true;
      nameStart = position_;
    } else if (single == '/') {
      // '/' ends the entry; a speech not closed by '#' is not recorded.
      break;
    } else {
      ++column;
      if (kind == 1) ++speech.doubleByteCount;
      speech.widestLine = std::max(speech.widestLine, column);
    }
  }
  position_ = 0;
}

}  // namespace game
