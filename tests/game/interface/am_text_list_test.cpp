// Text lists and text views: row heights and stacking, the scroll range counted from the last
// row, removing rows, row colours, and wrapping a long text into rows.
#include "game/interface/am_edit.h"
#include "game/interface/am_scroll_bar.h"
#include "game/interface/am_text_list.h"
#include "interface_fixture.h"

namespace {

using game::CAmMultiColText;
using game::CAmTextListView;
using interface_test::RecordingWnd;

// Before each test, the fixture registers an arrow and a thumb picture and a scroll bar style,
// makes a recording window and a container agency over it, and runs one frame.
class AmTextListTest : public interface_test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    grid("arrow", 18, 22, 1, 3);
    grid("thumb", 18, 14, 1, 1);
    game::ScrollBarStyle style;
    style.backImage = style.forwardImage = "arrow";
    style.thumbImage = "thumb";
    style.buttonWidth = 18;
    style.buttonHeight = 22;
    style.thumbWidth = 18;
    style.thumbHeight = 14;
    style.trackInset = 2;
    style.trackExtension = 3;
    // The returned id is what AddScrollBar takes later; an unregistered id would give a bar
    // without parts.
    barStyle = game::AddScrollBarStyle(style);
    window = new RecordingWnd(1, nullptr);
    // Not kept: made last, this agency becomes the current one.
    new game::CAmContainerAgency(0, window);
    frame();
  }
  // A two-column list at (0, 0) with a view of 160 x 100 at (10, 10) and a bar.
  CAmTextListView* list() {
    auto* made = new CAmTextListView("plain", 200, 100, 0, window);
    const int widths[] = {100, 60};
    made->SetColumnWidths(2, widths);
    // The view's 100-pixel height decides how many rows fit before the bar gets more than one
    // position.
    made->SetViewRect(10, 10, 160, 100);
    made->AddScrollBar(barStyle, 175, 0, 40);
    return made;
  }
  // Each call adds one cell per column, so two calls make one row; a selectable of 0 makes the row
  // refuse selection.
  void addRow(CAmTextListView* made, const std::string& first, const std::string& second, int selectable = 1) {
    made->AddCell(0, first.c_str(), 0, selectable, 0);
    made->AddCell(1, second.c_str(), 0, selectable, 0);
  }
  // Rows sit inside containers, so the y read is that of the row's container.
  int rowY(CAmTextListView* made, int row) const {
    int y = 0;
    made->GetRow(row)->Parent()->GetScreenPosition(nullptr, &y);
    return y;
  }

  int barStyle = 0;
  RecordingWnd* window = nullptr;
};

TEST_F(AmTextListTest, RowsTakeTheHeightOfTheirTallestColumnTenPixelsApart) {
  CAmTextListView* made = list();
  addRow(made, "abc", std::string(25, 'x'));  // the 60-pixel column holds 4 bytes a line
  addRow(made, "abc", "d");
  EXPECT_EQ(made->RowCount(), 2);
  // 25 bytes at 4 a line make 7 lines: six line steps of 21, plus 16 and 2, give 144. The one-line
  // second row is 16 + 2 = 18.
  EXPECT_EQ(made->GetRow(0)->Height(), 6 * 21 + 16 + 2);
  EXPECT_EQ(made->GetRow(1)->Height(), 18);
  EXPECT_EQ(rowY(made, 0), 10 + 10);
  // The view's top 10, a 10-pixel margin, row 0's 144 pixels, then the 10-pixel gap.
  EXPECT_EQ(rowY(made, 1), 10 + 10 + 144 + 10);
  EXPECT_EQ(made->GetCellText(0, 1), std::string(25, 'x'));
  EXPECT_EQ(made->GetRow(1)->GetColumnLabel(1)->Width(), 60);
  int x = 0;
  made->GetRow(1)->GetColumnLabel(1)->GetScreenPosition(&x, nullptr);
  // A 160-pixel row centred in a 200-pixel container is 20 pixels in, and column 1 starts after
  // column 0's 100.
  EXPECT_EQ(x, 10 + 20 + 100);  // rows are centred in containers as wide as the list
}

TEST_F(AmTextListTest, TheRangeIsCountedBackFromTheLastRowAndAListThatFitsHasNoBar) {
  CAmTextListView* made = list();
  for (int i = 0; i < 3; ++i) addRow(made, "row", "x");  // 28 pixels each with the gap
  // Three rows of 28 take 84 of the view's 100 pixels, so there is nothing to scroll.
  EXPECT_EQ(made->ScrollBar()->Positions(), 1);
  EXPECT_EQ(made->ScrollBar()->IsDisabled(), 1);
  addRow(made, "row", "x");
  addRow(made, "row", "x");  // the last four need 112 > 100 pixels: rows 1 to 4 shown last
  // Three positions let row 0, 1 or 2 be the top row.
  EXPECT_EQ(made->ScrollBar()->Positions(), 3);
  EXPECT_EQ(made->ScrollBar()->IsDisabled(), 0);
  // Sent with the list's own bar as sender, p1 is taken as the position to scroll to.
  made->OnMessage(game::AMM_SCROLLING, 2, 0, made->ScrollBar());
  EXPECT_EQ(rowY(made, 2), 10 + 10);
  EXPECT_EQ(QxSpriteIsShown(made->GetRow(0)->Sprite()), 0);  // scrolled out of the view
  EXPECT_EQ(QxSpriteIsShown(made->GetRow(4)->Sprite()), 1);
  // Going back to 0 first makes ScrollToEnd move the bar to its last position, 2.
  made->OnMessage(game::AMM_SCROLLING, 0, 0, made->ScrollBar());
  made->ScrollToEnd();
  EXPECT_EQ(made->ScrollBar()->Position(), 2);
  EXPECT_EQ(rowY(made, 2), 10 + 10);
}

TEST_F(AmTextListTest, RemovingTheFirstRowMovesTheOthersUpAndNumbersThemAgain) {
  CAmTextListView* made = list();
  addRow(made, "zero", "0");
  addRow(made, "one", "1");
  addRow(made, "two", "2");
  made->SetLastRowValue(22);
  made->RemoveRow(0);
  // An index past the last row changes nothing.
  made->RemoveRow(7);  // no such row
  ASSERT_EQ(made->RowCount(), 2);
  EXPECT_EQ(made->GetCellText(0, 0), "one");
  EXPECT_EQ(made->GetRow(0)->RowIndex(), 0);
  EXPECT_EQ(made->GetRow(1)->RowIndex(), 1);
  // The value set on the last row follows it when its index drops from 2 to 1.
  EXPECT_EQ(made->GetRow(1)->UserValue(), 22);
  EXPECT_EQ(rowY(made, 0), 20);
  EXPECT_EQ(rowY(made, 1), 20 + 18 + 10);
  EXPECT_EQ(made->GetRow(2), nullptr);
}

TEST_F(AmTextListTest, RowsChangeColourWhenHoveredAndSelectedButASelectedRowStaysSo) {
  CAmTextListView* made = list();
  addRow(made, "alpha", "a");
  addRow(made, "beta", "b", 0);
  made->SetRowColour(0, 55, 0, 255);
  CAmMultiColText* row = made->GetRow(0);
  const game::CAmEdit* label = row->GetColumnLabel(0);
  EXPECT_EQ(label->Colour().r, 55);
  // Integer division: 2000 / 255 gives 7.
  EXPECT_EQ(row->HoverColour().r, 10 * 200 / 255);
  EXPECT_EQ(row->SelectedColour().g, 50 * 255 / 255);
  EXPECT_EQ(row->SelectedColour().b, 0);
  // (30, 25) is on row 0, which spans y 20 to 38.
  moveTo(30, 25);
  EXPECT_EQ(label->Colour().r, row->HoverColour().r);
  moveTo(300, 300);
  EXPECT_EQ(label->Colour().r, 55);
  click(30, 25);
  EXPECT_EQ(row->IsSelected(), 1);
  EXPECT_EQ(label->Colour().r, row->SelectedColour().r);
  moveTo(300, 300);
  moveTo(30, 25);
  EXPECT_EQ(label->Colour().r, row->SelectedColour().r);
  // Row 1 starts at 20 + 18 + 10 = 48, so y 50 is on it.
  click(30, 50);  // the second row is not selectable
  EXPECT_EQ(made->GetRow(1)->IsSelected(), 0);
  frame();
  EXPECT_EQ(window->Ids().front(), game::AMM_MOUSEHOVER);
  EXPECT_EQ(window->received[2].id, game::AMM_OBJ_SELECT);
  EXPECT_EQ(window->received[2].sender, row);
}

TEST_F(AmTextListTest, ATextViewWrapsWithoutSplittingCharactersAndBlanksTheRowsItNoLongerNeeds) {
  auto* view = new game::CAmTextView("plain", 200, 200, 0, window);
  view->SetViewRect(0, 0, 100, 200);  // (100 - 15) / 17 x 2 + 2 = 12 bytes a line
  view->AddScrollBar(barStyle, 180, 0, 100);
  // The text is 28 bytes. Row 0 stops at 11 because the twelfth byte would split the pair of
  // escaped bytes, which stay together at the start of row 1.
  view->SetText("abcdefghijk\xA4\xA4" "lmnopqrstuvwxyz", -1);
  ASSERT_EQ(view->RowCount(), 3);
  EXPECT_EQ(view->GetCellText(0, 0), "abcdefghijk");
  EXPECT_EQ(view->GetCellText(1, 0), "\xA4\xA4lmnopqrst");
  EXPECT_EQ(view->GetCellText(2, 0), "uvwxyz");
  int y0 = 0, y1 = 0;
  view->GetRow(0)->Parent()->GetScreenPosition(nullptr, &y0);
  view->GetRow(1)->Parent()->GetScreenPosition(nullptr, &y1);
  // Eleven bytes take two lines of a 100-pixel label: 21 + 16 + 2 pixels, 2 apart.
  EXPECT_EQ(std::vector<int>({y0, y1}), std::vector<int>({2, 2 + 39 + 2}));
  // Only the first three bytes are used; the row count stays 3 and each row no longer needed holds
  // a single space.
  view->SetText("short", 3);
  ASSERT_EQ(view->RowCount(), 3);
  EXPECT_EQ(view->GetCellText(0, 0), "sho");
  EXPECT_EQ(view->GetCellText(1, 0), " ");
  EXPECT_EQ(view->GetCellText(2, 0), " ");

  auto* wide = new game::CAmTextView("plain", 200, 200, 0, window);
  wide->SetViewRect(0, 0, 4000, 200);
  wide->SetText(std::string(600, 'x').c_str(), -1);
  // A row holds at most 254 of the 600 bytes, even with room for more.
  EXPECT_EQ(wide->GetCellText(0, 0).size(), 254u);
}

}  // namespace
