// CEvtNoteListPage: the main window's page of event notes. The note table lists records of
// three int16 {end offset, shown flag, read flag}; note k is the text block's bytes from the
// previous record's end offset (0 for the first) to its own. A note's title is its text before
// the first "$$", its body what follows after the spaces there. Only notes whose shown flag is
// set among the story flags are listed, numbered without gaps; read notes in a paler colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/interface/am_page.h"

namespace game {

class CAmContainerAgency;
class CAmMultiColText;
class CAmTextListView;
class CAmTextView;
class CMsoulResource;
class EventRunner;

struct EventNote {
  std::size_t titleStart = 0, titleLength = 0;
  std::size_t bodyStart = 0, bodyLength = 0;
  int shownFlag = 0;
  int readFlag = 0;
};

// The notes of a table of `count` records over a text block. Reading stops at the first record
// whose end offset lies before the previous one or past the block, and at the table's end.
std::vector<EventNote> ParseEventNotes(std::span<const std::uint8_t> table, int count,
                                       std::span<const std::uint8_t> text);

class CEvtNoteListPage : public CAmPage {
 public:
  static constexpr int kNoteTableType = 35, kNoteTextType = 36;
  static constexpr AmColour kReadColour{100, 100, 140};

  CEvtNoteListPage(const CMsoulResource* resource, const EventRunner* flags, CAmWnd* owner);
  ~CEvtNoteListPage() override;

  void OnFirstOpen() override;
  // Hovering plays sound 1; choosing another row shows its note's body. Everything is handled.
  int OnMessage(int id, std::intptr_t p1, std::intptr_t p2, CAmObject* sender) override;

  CAmTextListView* List() const { return list_; }
  CAmTextView* View() const { return view_; }
  CAmMultiColText* SelectedRow() const { return selected_; }

 private:
  std::string_view NoteBytes(std::size_t start, std::size_t length) const;
  void Fill();

  const CMsoulResource* resource_;
  const EventRunner* flags_;
  CAmContainerAgency* agency_ = nullptr;
  CAmTextListView* list_ = nullptr;
  CAmTextView* view_ = nullptr;
  CAmMultiColText* selected_ = nullptr;
  std::vector<EventNote> notes_;
  std::vector<std::size_t> rowNotes_;  // the note of each row
};

}  // namespace game
