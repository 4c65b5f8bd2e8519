/*
 * Turns pointer events on UI windows into state changes and repaints, and runs the user handlers.
 * QxUiDispatch switches on the event and then on the window type: presses toggle or press buttons,
 * open menus, grab or step scroll bars and select list rows. A scroll bar press starts repeat slot
 * 5, whose callback QxUiAutoRepeat sends repeat ticks back into QxUiDispatch for the window held
 * in g_ui.current. QxUiCallHandlers is a separate step; it picks the press, release, move or
 * double-click handler of a button, check box, list or the chosen menu item.
 */
#include "engine/twod/ui_controls.h"

namespace {

using Part = QxUiScrollBarData::Part;

// Steps are repeated for every period the repeat slot reports.
void repeatStep(QxUiWindow& bar) {
  // A held thumb ignores repeat ticks; only dragging moves it.
  const auto* data = bar.as<QxUiScrollBarData>();
  if (data && data->pressedPart != Part::Thumb) QxUiScrollStep(bar, static_cast<Part>(data->pressedPart));
}

void pressScrollBar(QxUiWindow& bar, int x, int y) {
  auto* data = bar.as<QxUiScrollBarData>();
  const Part part = QxUiScrollPartAt(bar, x, y);
  if (!data || part == Part::None) return;
  // The pressed part is remembered so that later moves and repeat ticks know what is being held.
  data->pressedPart = part;
  if (part == Part::Thumb)
    QxUiScrollGrab(bar, x, y);
  else
    QxUiScrollStep(bar, part);
  g_ui.current = &bar;
  // The press has already made one step, so the callback that comes at once when the slot is set
  // is skipped.
  g_ui.repeatArmed = true;
  QxTimerSet(5, 10.0f, QxUiAutoRepeat, 1);
}

// While a part is held: the thumb follows the pointer; another part repeats its step while
// the pointer stays on it and stops when it leaves.
void moveScrollBar(QxUiWindow& bar, int x, int y) {
  auto* data = bar.as<QxUiScrollBarData>();
  if (!data || data->pressedPart == Part::None) return;
  if (data->pressedPart == Part::Thumb)
    QxUiScrollDrag(bar, x, y);
  else if (QxUiScrollPartAt(bar, x, y) == data->pressedPart)
    QxUiScrollStep(bar, static_cast<Part>(data->pressedPart));
  else
    QxUiScrollRelease(bar);
}

void selectRow(QxUiWindow& list, int y) {
  auto* data = list.as<QxUiListData>();
  if (!data) return;
  // A miss sets -1 and clears the selection, but keeps the previous text.
  data->selected = QxUiListRowAt(list, y);
  if (data->selected >= 0) data->currentText = data->items[static_cast<std::size_t>(data->selected)];
}

void takeRowText(QxUiWindow& list, int y) {
  auto* data = list.as<QxUiListData>();
  if (!data) return;
  const int row = QxUiListRowAt(list, y);
  // A double click takes the row's text and clears the selection; a miss empties the text.
  data->currentText = row >= 0 ? data->items[static_cast<std::size_t>(row)] : std::string();
  data->selected = -1;
}

// The menu a release or move acts on: the one under the pointer, else the pressed one.
QxUiWindow* menuOf(QxUiWindow* window, QxUiWindow* underPointer) {
  // When the pointer has slid from the pressed menu onto another menu, the release or move acts on
  // the one under the pointer.
  return underPointer && underPointer->type == kQxUiMenu ? underPointer : window;
}

void releaseMenu(QxUiWindow* window, QxUiWindow* underPointer, int x, int y) {
  QxUiWindow* menu = menuOf(window, underPointer);
  if (auto* data = menu->as<QxUiMenuData>()) {
    const int item = QxUiMenuItemAt(*menu, x, y);
    // A miss or a disabled item gives -1, so QxUiCallHandlers runs no handler for it.
    data->chosen = item >= 0 && data->items[static_cast<std::size_t>(item)].enabled ? item : -1;
  }
  // Closes the target, the pressed menu and the open menu, which may be the same window.
  for (QxUiWindow* closing : {menu, window, g_ui.openMenu})
    if (closing) QxUiMenuSetOpen(*closing, false);
  QxUiRepaintAll();
}

void moveMenu(QxUiWindow* underPointer, int x, int y) {
  // Sliding onto a different menu closes the one that was open and opens this one.
  if (underPointer && underPointer->type == kQxUiMenu && underPointer != g_ui.openMenu) {
    if (QxUiWindow* open = g_ui.openMenu) {
      QxUiMenuSetOpen(*open, false);
      QxUiRepaintAll();
    }
    QxUiMenuSetOpen(*underPointer, true);
  }
  if (QxUiWindow* open = g_ui.openMenu) {
    // `chosen` follows the item under the pointer, and is -1 away from any item.
    open->as<QxUiMenuData>()->chosen = QxUiMenuItemAt(*open, x, y);
    QxUiPaintWindow(open);
  }
}

}  // namespace

// The previous window under the pointer is not needed: the open menu is kept engine-wide.
void QxUiDispatch(QxUiWindow* window, QxUiWindow*, QxUiWindow* underPointer, int x, int y, int event) {
  if (!window) return;
  switch (event) {
    case kQxUiPress:
      if (window->type == kQxUiToggleButton || window->type == kQxUiCheckBox) window->pressed = !window->pressed;
      if (window->type == kQxUiPushButton) window->pressed = 1;
      if (window->type == kQxUiMenu) QxUiMenuSetOpen(*window, true);
      if (window->type == kQxUiScrollBar) pressScrollBar(*window, x, y);
      if (window->type == kQxUiList) selectRow(*window, y);
      break;
    case kQxUiRelease:
      // With clipped handlers, a release outside the window flips the press toggle back, so
      // dragging off cancels it.
      if ((window->type == kQxUiToggleButton || window->type == kQxUiCheckBox) && window->clipHandlers &&
          underPointer != window)
        window->pressed = !window->pressed;
      if (window->type == kQxUiPushButton) window->pressed = 0;
      if (window->type == kQxUiTextEntry) {
        auto* entry = window->as<QxUiTextEntryData>();
        // A double click sets swallowRelease, so the release that follows it does not refocus the
        // entry and move the caret again.
        if (entry && entry->swallowRelease)
          entry->swallowRelease = false;
        else
          QxUiFocusTextEntryAt(*window, x);
      }
      if (window->type == kQxUiScrollBar) QxUiScrollRelease(*window);
      if (window->type == kQxUiMenu) {
        releaseMenu(window, underPointer, x, y);
        // Returns here because releaseMenu has already repainted everything.
        return;
      }
      break;
    case kQxUiMove:
      if (window->type == kQxUiScrollBar) moveScrollBar(*window, x, y);
      if (window->type == kQxUiMenu) {
        moveMenu(underPointer, x, y);
        return;
      }
      break;
    case kQxUiDoubleClick:
      if (window->type == kQxUiTextEntry) {
        QxUiFocusTextEntryAt(*window, x);
        if (auto* entry = window->as<QxUiTextEntryData>()) entry->swallowRelease = true;
      }
      if (window->type == kQxUiList) takeRowText(*window, y);
      break;
    case kQxUiRepeatTick:
      if (window->type == kQxUiScrollBar) repeatStep(*window);
      break;
    // Unknown events paint nothing.
    default: return;
  }
  QxUiPaintWindow(window);
}

void QxUiAutoRepeat(int periods) {
  if (g_ui.repeatArmed) {
    g_ui.repeatArmed = false;  // the slot's restart call comes at once: the press already stepped
    return;
  }
  // Runs one tick for each period reported, and stops early if a release clears the current window
  // partway through.
  for (int i = 0; i < periods && g_ui.current; ++i)
    QxUiDispatch(g_ui.current, nullptr, g_ui.current, 0, 0, kQxUiRepeatTick);
}

void QxUiCallHandlers(QxUiWindow* window, QxUiWindow* underPointer, int x, int y, int event) {
  if (!window) return;
  QxUiWindow* target = window;
  QxUiMenuData* menu = nullptr;
  // For a menu, handlers belong to the target menu and run only when its chosen item is in range
  // and enabled.
  if (window->type == kQxUiMenu) {
    target = menuOf(window, underPointer);
    menu = target->as<QxUiMenuData>();
    if (!menu || menu->chosen < 0 || menu->chosen >= static_cast<int>(menu->items.size()) ||
        !menu->items[static_cast<std::size_t>(menu->chosen)].enabled)
      return;
    QxUiMenuItem& item = menu->items[static_cast<std::size_t>(menu->chosen)];
    // A check item flips on release before its handler sees it.
    if (event == kQxUiRelease && item.kind == QxUiMenuItem::Check) item.checked = !item.checked;
  } else if (window->type != kQxUiToggleButton && window->type != kQxUiPushButton && window->type != kQxUiCheckBox &&
             window->type != kQxUiList) {
    // Other window types, such as text entries and scroll bars, have no handlers here.
    return;
  }
  QxUiHandler handler = nullptr;
  switch (event) {
    case kQxUiPress: handler = target->onPress; break;
    case kQxUiRelease: handler = target->onRelease; break;
    case kQxUiMove: handler = target->onMove; break;
    case kQxUiDoubleClick: handler = target->onDoubleClick; break;
    default: break;
  }
  // With clipped handlers, the handler runs only when the point lies inside the target.
  if (handler && (!target->clipHandlers || target->contains(x, y))) handler(target->handle(), x, y);
  // Clears the choice afterwards so that a later event does not reuse it.
  if (menu) menu->chosen = -1;
}
