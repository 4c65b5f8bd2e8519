// Logical lines of a text model: CR LF reads as LF, tabs as blanks, a backslash joins lines.
#include "engine/assets/model_readers.h"

// Returns -1 once `position` is past the text, else the length of the line read, with `position`
// left after that line. Example: "a", backslash, CR LF, "b", LF gives "ab" and 2.
int QxTextReadLine(std::string_view text, std::size_t& position, std::string& line) {
  line.clear();
  if (position >= text.size()) return -1;
  bool continued = false;
  while (position < text.size()) {
    const char c = text[position++];
    // A CR ends a line only when an LF follows it; a lone CR stays in the line.
    const bool lineEnd = c == '\n' || (c == '\r' && position < text.size() && text[position] == '\n');
    if (lineEnd) {
      if (c == '\r') ++position;
      if (!continued) break;
      continued = false;
    } else if (c == '\\') {
      continued = true;
    } else {
      line.push_back(c == '\t' ? ' ' : c);
    }
  }
  return static_cast<int>(line.size());
}

void QxTextTrim(std::string& line) {
  for (char& c : line)
    if (c == '\t') c = ' ';
  const std::size_t first = line.find_first_not_of(' ');
  // A line of only blanks or tabs comes out empty.
  if (first == std::string::npos) {
    line.clear();
    return;
  }
  line.erase(line.find_last_not_of(' ') + 1);
  line.erase(0, first);
}
