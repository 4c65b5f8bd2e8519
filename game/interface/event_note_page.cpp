/*
 * Parses the note table into byte ranges over the text table, then fills a two-column list with
 * the notes whose shown flag is set. rowNotes_ maps each list row back to its note. Selecting a
 * row moves the highlight and copies that note's body into the text view. OnFirstOpen builds the
 * children and calls Fill last, since Fill needs the list. Notes hold offsets, not strings, so
 * NoteBytes reads back into the resource's text table whenever a title or body is shown.
 */
#include "game/interface/event_note_page.h"

#include <cstdio>
#include <string>

#include "game/components/byte_cursor.h"
#include "game/data/msoul_resource.h"
#include "game/flow/game_services.h"
#include "game/interface/am_container.h"
#include "game/interface/am_text_list.h"

namespace game {

namespace {

// Three 16-bit fields per record; the loop stops when fewer bytes than this remain.
constexpr std::size_t kNoteRecordBytes = 6;
constexpr std::string_view kNoteSplit = "$$";

}  // namespace

std::vector<EventNote> ParseEventNotes(std::span<const std::uint8_t> table, int count,
                                       std::span<const std::uint8_t> text) {
  std::vector<EventNote> notes;
  ByteCursor cursor(table);
  std::size_t start = 0;
  for (int k = 0; k < count && cursor.Left() >= kNoteRecordBytes; ++k) {
    const std::size_t end = cursor.U16();
    const int shown = cursor.I16();
    const int read = cursor.I16();
    // End offsets 10, 25, then 20 give two notes: the third ends before 25 and parsing stops
    // there.
    if (end < start || end > text.size()) break;
    const std::string_view note(reinterpret_cast<const char*>(text.data()) + start, end - start);
    EventNote parsed{.titleStart = start, .titleLength = note.size(), .shownFlag = shown, .readFlag = read};
    // "Fire$$  It burned" (17 bytes) gives title length 4; the body skips "$$" and two spaces,
    // starting at byte 8 with length 9.
    if (const std::size_t split = note.find(kNoteSplit); split != std::string_view::npos) {
      parsed.titleLength = split;
      std::size_t body = split + kNoteSplit.size();
      while (body < note.size() && note[body] == ' ') ++body;
      parsed.bodyStart = start + body;
      parsed.bodyLength = note.size() - body;
    } else {
      // Without "$$" the whole note is the title and the body is empty, placed at the note's end.
      parsed.bodyStart = end;
    }
    notes.push_back(parsed);
    start = end;
  }
  return notes;
}

CEvtNoteListPage::CEvtNoteListPage(const CMsoulResource* resource, const EventRunner* flags, CAmWnd* owner)
    : CAmPage("ifi0200", 640, 357, owner), resource_(resource), flags_(flags) {}

CEvtNoteListPage::~CEvtNoteListPage() {
  AmDelete(list_);
  AmDelete(view_);
  AmDelete(agency_);
}

// Assumes the text table is the one the notes were parsed against, so the offsets fall inside its
// bytes.
std::string_view CEvtNoteListPage::NoteBytes(std::size_t start, std::size_t length) const {
  const MsoulTable text = resource_->Table(kNoteTextType);
  return std::string_view(reinterpret_cast<const char*>(text.bytes.data()) + start, length);
}

void CEvtNoteListPage::OnFirstOpen() {
  agency_ = new CAmContainerAgency(0, this);
  list_ = new CAmTextListView(nullptr, 254, 290, 2748, this);
  list_->SetViewRect(0, 0, 254, 290);
  list_->AddScrollBar(0, 250, 0, 216);
  constexpr int kListColumns[2] = {36, 210};
  list_->SetColumnWidths(2, kListColumns);
  list_->MoveTo(46, 53);
  view_ = new CAmTextView(nullptr, 250, 290, 0, this);
  view_->SetViewRect(5, 5, 240, 280);
  view_->AddScrollBar(0, 263, 2, 250);
  view_->MoveTo(330, 52);
  Fill();
}

void CEvtNoteListPage::Fill() {
  if (!resource_) return;
  const MsoulTable table = resource_->Table(kNoteTableType);
  notes_ = ParseEventNotes(table.bytes, table.count, resource_->Table(kNoteTextType).bytes);
  for (std::size_t k = 0; k < notes_.size(); ++k) {
    const EventNote& note = notes_[k];
    // Without story flags no note is listed.
    if (!flags_ || !StoryFlagOf(*flags_, note.shownFlag)) continue;
    char number[16];
    // The number is the row count, not the note index: if notes 0, 2 and 5 are shown they read
    // "00", "01", "02".
    std::snprintf(number, sizeof number, "%02d", static_cast<int>(rowNotes_.size()));
    const std::string title(NoteBytes(note.titleStart, note.titleLength));
    list_->AddCell(0, number, 0, 1, 0);
    list_->AddCell(1, title.c_str(), 0, 1, 0);
    // The row count before the push below is the index of the row just added.
    if (StoryFlagOf(*flags_, note.readFlag))
      list_->SetRowColour(static_cast<int>(rowNotes_.size()), kReadColour.r, kReadColour.g, kReadColour.b);
    rowNotes_.push_back(k);
  }
}

int CEvtNoteListPage::OnMessage(int id, std::intptr_t, std::intptr_t, CAmObject* sender) {
  if (id == AMM_MOUSEHOVER) {
    PlaySound(1);
  } else if (id == AMM_OBJ_SELECT) {
    auto* row = dynamic_cast<CAmMultiColText*>(sender);
    // Selecting the current row again, or a row outside rowNotes_, changes nothing.
    if (row && row != selected_ && row->RowIndex() >= 0 &&
        static_cast<std::size_t>(row->RowIndex()) < rowNotes_.size()) {
      if (selected_) selected_->ShowNormal();
      selected_ = row;
      row->ShowSelected();
      PlaySound(0);
      const EventNote& note = notes_[rowNotes_[static_cast<std::size_t>(row->RowIndex())]];
      const std::string body(NoteBytes(note.bodyStart, note.bodyLength));
      view_->SetText(body.c_str(), -1);
    }
  }
  // Every message counts as handled, so nothing passes on from this page.
  return 1;
}

}  // namespace game
