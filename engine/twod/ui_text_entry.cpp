/*
 * Edits the text entry that holds the text-input focus. An entry moves from Committed to Fresh
 * when focused, from Fresh to Editing on its first key, and back to Committed on Enter, cancel, or
 * focus moving to another entry. Fresh treats the whole text as selected; Editing moves the caret
 * and inserts or deletes at it, scrolling the view to keep the caret visible. g_ui.focusedEntry
 * holds the one focused window, and each change repaints the entry.
 */
#include <algorithm>

#include "engine/twod/ui_controls.h"

namespace {

using Entry = QxUiTextEntryData;

// Matches the 3-pixel text inset that paintTextEntry uses.
constexpr int kTextLeft = 3;

int length(const Entry& entry) { return static_cast<int>(entry.text.size()); }

// Scrolls the view so that the caret stays inside it.
void showCaret(Entry& entry) {
  // Keeps the caret within [firstVisible, firstVisible + visibleCount]. E.g. 7 visible, first 0
  // and caret 9 move the view to start at 2.
  if (entry.caret < entry.firstVisible)
    entry.firstVisible = entry.caret;
  else if (entry.caret > entry.firstVisible + entry.visibleCount)
    entry.firstVisible = entry.caret - entry.visibleCount;
}

// Commits without calling onCommit; used when focus moves elsewhere or input is cancelled.
void commitWithoutHandler(QxUiWindow* window) {
  if (auto* entry = window->as<Entry>()) entry->state = Entry::Committed;
  QxUiPaintWindow(window);
}

void focus(QxUiWindow* window, const int* clickX) {
  // Only one entry is focused; the previous one is committed silently.
  if (g_ui.focusedEntry && g_ui.focusedEntry != window) commitWithoutHandler(g_ui.focusedEntry);
  g_ui.focusedEntry = window;
  auto* entry = window->as<Entry>();
  if (!entry) return;
  // A committed entry reopens as fresh with the caret at the end of its text.
  if (entry->state == Entry::Committed) {
    entry->state = Entry::Fresh;
    entry->caret = length(*entry);
    showCaret(*entry);
  } else if (clickX) {
    // A click on an entry already being edited moves the caret to the clicked column. E.g. x 100,
    // click 130, firstVisible 2: (130 - 100 - 3) / 8 + 2 = 5.
    const int column = (*clickX - window->x - kTextLeft) / kQxUiCell + entry->firstVisible;
    entry->caret = std::clamp(column, 0, length(*entry));
  }
  QxUiPaintWindow(window);
}

// Editing keys and characters of an entry being edited.
void edit(Entry& entry, int code) {
  switch (code) {
    case kQxUiKeyBackspace:
      if (entry.caret > 0) {
        entry.text.erase(static_cast<std::size_t>(--entry.caret), 1);
        // Pulls the view left with the deleted character, so text stays in view while deleting
        // from the end.
        if (entry.firstVisible > 0) --entry.firstVisible;
      }
      break;
    case kQxUiKeyLeft: entry.caret = std::max(entry.caret - 1, 0); break;
    case kQxUiKeyRight: entry.caret = std::min(entry.caret + 1, length(entry)); break;
    case kQxUiKeyDelete:
      if (entry.caret < length(entry)) entry.text.erase(static_cast<std::size_t>(entry.caret), 1);
      break;
    case kQxUiKeyHome: entry.caret = 0; break;
    case kQxUiKeyEnd: entry.caret = length(entry); break;
    default:
      // Any other code is inserted as a character, unless the text already holds kQxUiTextLimit
      // characters.
      if (entry.text.size() < kQxUiTextLimit)
        entry.text.insert(static_cast<std::size_t>(entry.caret++), 1, static_cast<char>(code));
      break;
  }
  showCaret(entry);
}

// The first code after the entry took the focus: the whole text is selected, so editing keys
// clear it and a character replaces it.
void editFresh(Entry& entry, int code) {
  switch (code) {
    case kQxUiKeyBackspace:
    case kQxUiKeyLeft:
    case kQxUiKeyRight:
    case kQxUiKeyDelete:
      entry.text.clear();
      entry.caret = entry.firstVisible = 0;
      break;
    case kQxUiKeyHome:
    // Home and End keep the text and only move the caret.
    case kQxUiKeyEnd: edit(entry, code); break;
    default:
      // A character replaces the selected text.
      entry.text.assign(1, static_cast<char>(code));
      entry.caret = 1;
      entry.firstVisible = 0;
      break;
  }
  entry.state = Entry::Editing;
}

}  // namespace

void QxUiTextInput(int code) {
  QxUiWindow* window = g_ui.focusedEntry;
  Entry* entry = window ? window->as<Entry>() : nullptr;
  if (!entry) return;
  if (code == kQxUiKeyEnter) {
    entry->state = Entry::Committed;
    QxUiPaintWindow(window);
    // Focus is dropped before onCommit runs, so the handler sees no focused entry.
    g_ui.focusedEntry = nullptr;
    if (entry->onCommit) entry->onCommit(window->handle());
    return;
  }
  if (entry->state == Entry::Editing)
    edit(*entry, code);
  else
    editFresh(*entry, code);
  QxUiPaintWindow(window);
  // onChange runs after every key but Enter, including caret moves that leave the text unchanged.
  if (entry->onChange) entry->onChange(window->handle());
}

void QxUiCancelTextEntry() {
  QxUiWindow* window = g_ui.focusedEntry;
  if (!window) return;
  g_ui.focusedEntry = nullptr;
  commitWithoutHandler(window);
}

void QxUiFocusTextEntry(QxUiWindow* entry) {
  if (entry) focus(entry, nullptr);
}

void QxUiFocusTextEntryAt(QxUiWindow& entry, int x) { focus(&entry, &x); }

QxUiWindow* QxUiFocusedTextEntry() { return g_ui.focusedEntry; }
