/*
 * Drives push and toggle buttons, check boxes, list windows and menu bars with mouse messages sent
 * through the window procedure. It then checks each control's state fields and the handler calls
 * collected in g_calls. Expected calls are built by call() in the same "event handle x,y" form the
 * fixture's record() writes, so any change in order, window or coordinates fails the comparison.
 * The list and menu fixtures fill the control's data block directly before the first message is
 * sent.
 */
#include "ui_fixture.h"

namespace {

using twod_test::g_calls;
using twod_test::UiTest;
namespace msg = platform::msg;

// Mirrors record() character for character; the window's handle goes into the text, so a call
// reported by the wrong window shows up as a different number.
std::string call(const char* event, const QxUiWindow* window, int x, int y) {
  return std::string(event) + " " + std::to_string(window->handle()) + " " + std::to_string(x) + "," +
         std::to_string(y);
}

// Only windows passed here add entries to g_calls, so an unbound window's clicks leave the list
// unchanged.
void bindHandlers(QxUiWindow* window) {
  window->onPress = twod_test::onPress;
  window->onRelease = twod_test::onRelease;
  window->onMove = twod_test::onMove;
  window->onDoubleClick = twod_test::onDoubleClick;
}

TEST_F(UiTest, ButtonsChangeStateAndCallTheirHandlers) {
  QxUiWindow* push = make(kQxUiPushButton, 10, 10, 40, 20);
  QxUiWindow* toggle = make(kQxUiToggleButton, 60, 10, 40, 20);
  bindHandlers(push);
  bindHandlers(toggle);
  // While the button is held, the move between press and release also reaches its move handler, as
  // the expected list shows.
  mouse(msg::LButtonDown, 20, 15);
  EXPECT_EQ(push->pressed, 1);
  mouse(msg::MouseMove, 25, 15);
  mouse(msg::LButtonUp, 25, 15);
  EXPECT_EQ(push->pressed, 0);
  // Each click on the toggle flips pressed, and both the press and the release are reported on
  // every click.
  click(70, 15);
  EXPECT_EQ(toggle->pressed, 1);
  click(70, 15);
  EXPECT_EQ(toggle->pressed, 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{call("press", push, 20, 15), call("move", push, 25, 15),
                                               call("release", push, 25, 15), call("press", toggle, 70, 15),
                                               call("release", toggle, 70, 15), call("press", toggle, 70, 15),
                                               call("release", toggle, 70, 15)}));
}

TEST_F(UiTest, TheClipFlagKeepsHandlersInsideAndUndoesToggles) {
  QxUiWindow* box = make(kQxUiCheckBox, 10, 10, 40, 20);
  QxUiWindow* other = make(kQxUiPushButton, 100, 10, 40, 20);
  bindHandlers(box);
  // With the flag set, the move at x 50 falls on the box's right edge (10 + 40), which the strict
  // inside test excludes, so no move is reported.
  box->clipHandlers = 1;
  mouse(msg::LButtonDown, 20, 15);
  EXPECT_EQ(box->pressed, 1);
  mouse(msg::MouseMove, 50, 15);   // on the right edge: not strictly inside
  mouse(msg::LButtonUp, 110, 15);  // released over another window: the check is taken back
  EXPECT_EQ(box->pressed, 0);
  // The other button never becomes pressed, because the press began on the box.
  EXPECT_EQ(other->pressed, 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{call("press", box, 20, 15)}));
  box->clipHandlers = 0;  // without the flag the release keeps the check and reports
  mouse(msg::LButtonDown, 20, 15);
  mouse(msg::LButtonUp, 110, 15);
  EXPECT_EQ(box->pressed, 1);
  EXPECT_EQ(g_calls.back(), call("release", box, 110, 15));
}

// A list of eight items showing five rows, whose text area begins below y 10.
class ListWindow : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    list = make(kQxUiList, 0, 0, 100, 80);
    data = list->as<QxUiListData>();
    data->items = {"zero", "one", "two", "three", "four", "five", "six", "seven"};
    data->visibleRows = 5;
    data->textTop = 10;
  }
  // The middle of row i of the text area.
  int rowY(int i) const { return 10 + 1 + i * kQxUiListRow + kQxUiListRow / 2; }

  QxUiWindow* list = nullptr;
  QxUiListData* data = nullptr;
};

TEST_F(ListWindow, APressSelectsTheRowUnderIt) {
  data->firstRow = 2;
  bindHandlers(list);
  click(50, rowY(1));
  EXPECT_EQ(data->selected, 3);
  EXPECT_EQ(data->currentText, "three");
  // One click gives two entries: a press and a release.
  EXPECT_EQ(g_calls.size(), 2u);
  click(50, rowY(4));
  EXPECT_EQ(data->selected, 6);
  data->firstRow = 5;
  // A row past the items clears selected, but currentText keeps the last taken text.
  click(50, rowY(4));  // row 9: past the items
  EXPECT_EQ(data->selected, -1);
  EXPECT_EQ(data->currentText, "six");
}

TEST_F(ListWindow, APointAboveTheTextAreaIsOutsideTheRows) {
  data->firstRow = 2;
  click(50, 5);  // above the text area; it would fall in the first visible row by division
  EXPECT_EQ(data->selected, -1);
  EXPECT_EQ(data->currentText, "");
  // y 11 is textTop plus one, the first pixel of row 0, so the pick is firstRow itself.
  click(50, 11);  // the first pixel of the first row
  EXPECT_EQ(data->selected, 2);
}

TEST_F(ListWindow, ADoubleClickTakesTheTextAndClearsTheSelection) {
  click(50, rowY(0));
  // With firstRow 0, the double click at rowY(3) takes "three", even though the earlier click had
  // selected row 0.
  mouse(msg::LButtonDblClk, 50, rowY(3));
  EXPECT_EQ(data->selected, -1);
  EXPECT_EQ(data->currentText, "three");
  mouse(msg::LButtonUp, 50, rowY(3));
  // A double click above the rows empties currentText instead of leaving the old text.
  mouse(msg::LButtonDblClk, 50, 5);
  EXPECT_EQ(data->currentText, "");
  mouse(msg::LButtonUp, 50, 5);
}

class Menus : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Item 3, "Print", is the one the tests treat as disabled, and item 1 is a separator.
    file = makeMenu(10, {{"Open", QxUiMenuItem::Plain, 1, 0},
                         {"", QxUiMenuItem::Separator, 1, 0},
                         {"Grid", QxUiMenuItem::Check, 1, 0},
                         {"Print", QxUiMenuItem::Plain, 0, 0}});
    view = makeMenu(60, {{"Zoom", QxUiMenuItem::Plain, 1, 0}});
  }
  QxUiWindow* makeMenu(int x, std::vector<QxUiMenuItem> items) {
    QxUiWindow* menu = make(kQxUiMenu, x, 0, 40, 16);
    auto* data = menu->as<QxUiMenuData>();
    data->popupX = x;
    data->popupY = 16;
    data->popupWidth = 80;
    // 10 pixels of margin plus one row per item; itemY places the first row 5 pixels below the
    // pop-up's top.
    data->popupHeight = 10 + static_cast<int>(items.size()) * kQxUiMenuRow;
    data->items = std::move(items);
    bindHandlers(menu);
    return menu;
  }
  // The middle of item i's row in a pop-up at y 16.
  static int itemY(int i) { return 16 + 5 + i * kQxUiMenuRow + kQxUiMenuRow / 2; }

  QxUiWindow* file = nullptr;
  QxUiWindow* view = nullptr;
};

TEST_F(Menus, PressOpensMoveChoosesReleaseTakesTheItem) {
  auto* data = file->as<QxUiMenuData>();
  // Opening the menu by pressing its bar calls no press handler, which is why the expected list
  // starts with the move.
  mouse(msg::LButtonDown, 20, 8);
  EXPECT_EQ(data->open, 1);
  EXPECT_EQ(g_ui.openMenu, file);
  mouse(msg::MouseMove, 30, itemY(0));
  EXPECT_EQ(data->chosen, -1);  // the move handler took the choice and reset it
  mouse(msg::LButtonUp, 30, itemY(0));
  EXPECT_EQ(data->open, 0);
  EXPECT_EQ(g_ui.openMenu, nullptr);
  EXPECT_EQ(data->chosen, -1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{call("move", file, 30, itemY(0)), call("release", file, 30, itemY(0))}));
}

TEST_F(Menus, CheckItemsToggleAndDisabledItemsAreNeverChosen) {
  auto* data = file->as<QxUiMenuData>();
  mouse(msg::LButtonDown, 20, 8);
  mouse(msg::LButtonUp, 30, itemY(2));
  EXPECT_EQ(data->items[2].checked, 1);
  mouse(msg::LButtonDown, 20, 8);
  mouse(msg::LButtonUp, 30, itemY(3));  // disabled
  mouse(msg::LButtonDown, 20, 8);
  // y 18 lies in the pop-up's top margin, above item 0, so this release chooses nothing and
  // reports nothing.
  mouse(msg::LButtonUp, 30, 16 + 2);  // above the first item
  EXPECT_EQ(g_calls, (std::vector<std::string>{call("release", file, 30, itemY(2))}));
}

TEST_F(Menus, PassingToAnotherMenuClosesTheFirst) {
  mouse(msg::LButtonDown, 20, 8);
  // Dragging onto the second menu's bar while the button is held closes and releases the first
  // menu and opens the second.
  mouse(msg::MouseMove, 70, 8);
  EXPECT_EQ(file->as<QxUiMenuData>()->open, 0);
  EXPECT_EQ(file->pressed, 0);
  EXPECT_EQ(view->as<QxUiMenuData>()->open, 1);
  EXPECT_EQ(g_ui.openMenu, view);
  g_calls.clear();
  // The release is reported by the menu that is open at that moment, not by the one first pressed.
  mouse(msg::LButtonUp, 70, itemY(0));
  EXPECT_EQ(view->as<QxUiMenuData>()->open, 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{call("release", view, 70, itemY(0))}));
}

}  // namespace
