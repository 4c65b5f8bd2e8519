// The game's small windows and item icons: the fading notices, the confirmation and hero
// dialogs, the icon's count label and the order of sorted items, and the event-note page.
#include <algorithm>

#include "engine/twod/qx_sprites.h"
#include "game/interface/am_button.h"
#include "game/interface/am_text_list.h"
#include "game/interface/event_note_page.h"
#include "game/interface/game_dialogs.h"
#include "game/interface/gh_item.h"
#include "screen_fixture.h"

namespace {

using interface_test::RecordingWnd;

class GameDialogsTest : public screen_test::ScreenTest {
 protected:
  // Def dereferences the lookup, so each type and id used must exist in the loaded item database.
  float Opacity(const game::CAmObject* object) const { return QxSpriteGetAlpha(object->Sprite()); }
  const game::GDItemDef& Def(int type, int id) const { return *game::g_gameDataBase.FindItemDef(type, id); }
};

// The counter advances by the frames passed. At 5 the opacity is 0.5, at 25 it is 1, at 45 it is
// 0.5 again; this fits a ten-frame fade in from 0 and out towards 50. At 49 the notice is still on
// top, and at 50 it closes.
TEST_F(GameDialogsTest, TheItemNoticeFadesInStaysFadesOutAndClosesAtFifty) {
  game::ItemReceivedRecord record;
  // A null name ends the list. The line after the items is built from the record's money.
  record.names = {"Potion", "Herb", nullptr};
  record.counts = {2, 1, 0};
  record.money = 40;
  auto* notice = new game::GhGetItemInfoDlg(record);
  EXPECT_EQ(notice->Line(0)->Text(), "Potion x 2");
  EXPECT_EQ(notice->Line(1)->Text(), "Herb x 1");
  EXPECT_EQ(notice->Line(2)->Text(), "T124 40T51");
  frame(3);
  frame(2);
  EXPECT_FLOAT_EQ(Opacity(notice), 0.5f);
  for (int i = 0; i < 10; ++i) frame(2);
  EXPECT_FLOAT_EQ(Opacity(notice), 1.0f);
  for (int i = 0; i < 10; ++i) frame(2);
  EXPECT_EQ(notice->Counter(), 45);
  EXPECT_NEAR(Opacity(notice), 0.5f, 1e-5);
  frame(3);
  frame(1);
  EXPECT_EQ(game::AmGetTopWindow(), notice);  // 49
  frame(1);
  EXPECT_EQ(game::AmGetTopWindow(), nullptr);
}

TEST_F(GameDialogsTest, AddingToTheItemNoticeAtFortyFiveShowsItFullyAgainWithTheNewLines) {
  game::ItemReceivedRecord first;
  first.names = {"Potion", "Herb", "Ring"};
  first.counts = {1, 2, 3};
  auto* notice = new game::GhGetItemInfoDlg(first);
  frame(3);
  for (int i = 0; i < 14; ++i) frame(3);
  ASSERT_EQ(notice->Counter(), 45);
  game::ItemReceivedRecord second;
  second.names = {"Coat", nullptr, nullptr};
  second.counts = {1, 0, 0};
  notice->AddItems(second);
  EXPECT_EQ(notice->Counter(), 20);
  EXPECT_FLOAT_EQ(Opacity(notice), 1.0f);
  EXPECT_EQ(notice->Line(0)->Text(), "Coat x 1");
  EXPECT_EQ(notice->Line(2)->Text(), "Ring x 3");  // not rewritten: kept
}

// At counter 6 the opacity is 0.6. From 9 onwards the value 0.9 is held in the middle stretch; at
// 63 it is 0.7, and the hint closes at 70.
TEST_F(GameDialogsTest, TheHintNoticeKeepsItsOpacityInTheMiddleAndClosesAtSeventy) {
  auto* hint = new game::GhGetNewHintDlg();
  frame(3);
  frame(3);
  EXPECT_NEAR(Opacity(hint), 0.6f, 1e-5);
  for (int i = 0; i < 10; ++i) frame(3);  // 36
  EXPECT_NEAR(Opacity(hint), 0.9f, 1e-5);  // the value of counter 9 stays
  for (int i = 0; i < 9; ++i) frame(3);   // 63
  EXPECT_NEAR(Opacity(hint), 0.7f, 1e-5);
  for (int i = 0; i < 2; ++i) frame(3);   // 69
  EXPECT_EQ(game::AmGetTopWindow(), hint);
  frame(1);
  EXPECT_EQ(game::AmGetTopWindow(), nullptr);
}

TEST_F(GameDialogsTest, TheConfirmationIsCentredOnItsOwnerByIntegerDivisionAndAnswersOk) {
  auto* owner = new RecordingWnd(1, nullptr);  // 200 x 100
  frame();
  auto* confirm = new game::CGhConfirmDlg(2, owner);
  frame();
  int x = 0, y = 0;
  QxSpriteGetPosition(confirm->Sprite(), &x, &y);
  EXPECT_EQ(x, 6);   // (200 - 188) / 2
  EXPECT_EQ(y, 11);  // (100 - 77) / 2, rounded down
  click(owner->GetScreenRect().left + x + 41 + 5, owner->GetScreenRect().top + y + 44 + 5);
  frame();
  EXPECT_EQ(owner->Ids().back(), game::AMM_ONBUTTON_OK);
  EXPECT_EQ(game::AmGetTopWindow(), owner);
}

// The dialog starts with hero 0 pressed. Clicking hero 1 moves both the selection and the pressed
// look, and the button-down messages are not forwarded to the owner.
TEST_F(GameDialogsTest, TheHeroDialogSelectsTheHeroWhoseButtonWentDown) {
  auto* owner = new RecordingWnd(1, nullptr);
  frame();
  auto* dialog = new game::GHSelHeroDlg(owner);
  frame();
  EXPECT_EQ(dialog->SelectedHero(), 0);
  EXPECT_TRUE(dialog->HeroButton(0)->IsPressed());
  const game::AmRect second = dialog->HeroButton(1)->GetScreenRect();
  click(second.left + 10, second.top + 10);
  frame();
  EXPECT_EQ(dialog->SelectedHero(), 1);
  EXPECT_TRUE(dialog->HeroButton(1)->IsPressed());
  EXPECT_FALSE(dialog->HeroButton(0)->IsPressed());
  const std::vector<int> passedOn = owner->Ids();  // button-down messages stay in the dialog
  EXPECT_EQ(std::count(passedOn.begin(), passedOn.end(), game::AMM_BUTTONDOWN), 0);
}

// The third argument -1 takes the definition's price of 30, while an explicit 7 is kept. Counts
// clamp to 0..99; 0 leaves the label as it was, 1 shows a blank, and -1 is unlimited. The clone
// counts as the same item, but one from another definition does not.
TEST_F(GameDialogsTest, TheCountLabelShowsTwoPlacesABlankForOneAndTheUnlimitedText) {
  auto* icon = new game::CGHItem(Def(8, 1), 98, -1);
  EXPECT_EQ(icon->ItemValue(), 30);  // the definition's price
  icon->Show(1);
  EXPECT_FALSE(icon->IsPicturePending());
  ASSERT_NE(icon->CountLabel(), nullptr);
  EXPECT_EQ(icon->AddCount(5), 99);
  EXPECT_EQ(icon->CountLabel()->Text(), "99");
  EXPECT_EQ(icon->SubtractCount(95), 4);
  EXPECT_EQ(icon->CountLabel()->Text(), " 4");
  EXPECT_EQ(icon->SubtractCount(9), 0);
  EXPECT_EQ(icon->CountLabel()->Text(), " 4");  // 0 leaves the label
  icon->SetCount(1);
  EXPECT_EQ(icon->CountLabel()->Text(), " ");
  icon->SetCount(-1);
  EXPECT_EQ(icon->CountLabel()->Text(), "T80");
  EXPECT_EQ(icon->AddCount(3), -1);  // unlimited stays unlimited
  auto* copy = dynamic_cast<game::CGHItem*>(icon->Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(icon->IsSameAs(copy));
  EXPECT_EQ(copy->CountLabel()->Text(), "T80");
  auto* other = new game::CGHItem(Def(8, 2), 1, 7);
  EXPECT_FALSE(icon->IsSameAs(other));
  EXPECT_EQ(other->ItemValue(), 7);
  game::AmDelete(copy);
  game::AmDelete(other);
  game::AmDelete(icon);
}

// A stable sort with ItemComesFirst orders by type rank (8, 7, 1, 3 here) and then by id within a
// type.
TEST_F(GameDialogsTest, SortedItemsGoByTypeRankThenId) {
  std::vector<game::CGHItem*> icons = {new game::CGHItem(Def(3, 5), 1, -1), new game::CGHItem(Def(8, 2), 1, -1),
                                       new game::CGHItem(Def(1, 6), 1, -1), new game::CGHItem(Def(8, 1), 1, -1),
                                       new game::CGHItem(Def(1, 1), 1, -1), new game::CGHItem(Def(7, 89), 1, -1)};
  std::vector<game::CGHItem*> sorted = icons;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const game::CGHItem* a, const game::CGHItem* b) { return game::ItemComesFirst(*a, *b); });
  std::vector<std::pair<int, int>> order;
  for (const game::CGHItem* icon : sorted) order.push_back({icon->ItemType(), icon->ItemId()});
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{8, 1}, {8, 2}, {7, 89}, {1, 1}, {1, 6}, {3, 5}}));
  EXPECT_LT(game::ItemTypeRank(10), game::ItemTypeRank(11));
  for (game::CGHItem* icon : icons) game::AmDelete(icon);
}

// Each table record holds three int16s: end offset, shownFlag and readFlag. The first note ends
// where "No" begins and is split at its first "$$", dropping the following spaces. The second has
// no "$$", so it is all title and has an empty body.
TEST(EventNotes, TitleAndBodySplitAtTheFirstDoubleDollarWithTheSpacesDropped) {
  const std::string text = "Title$$   Body text$$moreNo split";
  std::vector<std::uint8_t> table;
  screen_test::PutI16(table, static_cast<int>(text.find("No")));
  screen_test::PutI16(table, 1);
  screen_test::PutI16(table, 2);
  screen_test::PutI16(table, static_cast<int>(text.size()));
  screen_test::PutI16(table, 3);
  screen_test::PutI16(table, 4);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  const std::vector<game::EventNote> notes = game::ParseEventNotes(table, 2, bytes);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(text.substr(notes[0].titleStart, notes[0].titleLength), "Title");
  EXPECT_EQ(text.substr(notes[0].bodyStart, notes[0].bodyLength), "Body text$$more");
  EXPECT_EQ(text.substr(notes[1].titleStart, notes[1].titleLength), "No split");
  EXPECT_EQ(notes[1].bodyLength, 0u);
  EXPECT_EQ(notes[1].shownFlag, 3);
  EXPECT_EQ(notes[1].readFlag, 4);
}

// Each end offset must not go back and must stay within the bytes. Parsing stops at the first bad
// record and keeps the earlier ones, and the claimed count is capped by the records the table
// holds.
TEST(EventNotes, OffsetsGoingBackOrPastTheTextEndTheTableAndCountsAreBoundedByTheBytes) {
  const std::string text = "abcdef";
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  const auto notesOf = [&](std::initializer_list<int> ends, int count) {
    std::vector<std::uint8_t> table;
    for (int end : ends) {
      screen_test::PutI16(table, end);
      screen_test::PutI16(table, 0);
      screen_test::PutI16(table, 0);
    }
    return game::ParseEventNotes(table, count, bytes).size();
  };
  EXPECT_EQ(notesOf({2, 4, 6}, 3), 3u);
  EXPECT_EQ(notesOf({4, 2, 6}, 3), 1u);   // going back
  EXPECT_EQ(notesOf({2, 7, 6}, 3), 1u);   // past the block
  EXPECT_EQ(notesOf({2, 4}, 1000), 2u);   // more records claimed than the table holds
  EXPECT_EQ(notesOf({0xFFFF}, 1), 0u);    // an offset read as negative would be past the block too
}

class EventNotePageTest : public GameDialogsTest {
 protected:
  // Each note gives its text, then its shown flag and its read flag.
  EventNotePageTest() {
    notes = {{"First$$ one", 10, 11}, {"Hidden$$x", 12, 0}, {"Third$$three", 13, 14}};
  }
};

// Flags 10, 13 and 14 are set. The note with shown flag 12 gets no row, rows are numbered 00 and
// 01 without a gap, and the third note, whose read flag 14 is set, is drawn pale (100,100,140).
// Clicking row 1 selects it and shows its body "three".
TEST_F(EventNotePageTest, OnlyShownNotesGetRowsNumberedWithoutGapsAndReadOnesArePale) {
  std::bitset<game::CGameMain::kStoryFlagCount> flags;
  flags.set(10).set(13).set(14);
  const game::EventRunner runner(flags);
  auto* window = new RecordingWnd(1, nullptr);
  auto* page = new game::CEvtNoteListPage(gameMain->msoulResource.get(), &runner, window);
  page->Open();
  frame();
  game::CAmTextListView* list = page->List();
  ASSERT_EQ(list->RowCount(), 2);
  EXPECT_EQ(list->GetCellText(0, 0), "00");
  EXPECT_EQ(list->GetCellText(0, 1), "First");
  EXPECT_EQ(list->GetCellText(1, 0), "01");
  EXPECT_EQ(list->GetCellText(1, 1), "Third");
  const game::AmColour pale = list->GetRow(1)->NormalColour();
  EXPECT_EQ((std::array<int, 3>{pale.r, pale.g, pale.b}), (std::array<int, 3>{100, 100, 140}));
  EXPECT_NE(list->GetRow(0)->NormalColour().r, 100);

  const game::AmRect row = list->GetRow(1)->GetScreenRect();
  click(row.left + 40, row.top + 3);
  frame();
  EXPECT_EQ(page->SelectedRow(), list->GetRow(1));
  EXPECT_EQ(page->View()->Text(), "three");
  game::AmDelete(page);
}

}  // namespace
