/*
 * Maps a pointer's y coordinate to a list row and removes list items. Both read the list's
 * QxUiListData; removal also resets the scroll position, resyncs the linked scroll bars through
 * QxUiScrollSync and repaints the list.
 */
#include "engine/core/world.h"
#include "engine/twod/ui_controls.h"

int QxUiListRowAt(const QxUiWindow& list, int y) {
  const auto* data = std::get_if<QxUiListData>(&list.data);
  if (!data) return -1;
  // The extra pixel skips the text area's top frame line. E.g. list.y 100 and textTop 2 put y 103
  // at offset 0, the first visible row.
  const int offset = y - data->textTop - list.y - 1;
  if (offset < 0) return -1;  // above the text area, not the first row
  const int row = offset / kQxUiListRow + data->firstRow;
  return row < static_cast<int>(data->items.size()) ? row : -1;
}

void QxUiListRemoveItem(QxHandle handle, int index) {
  if (!QxEngineHasWorld()) return;
  QxUiWindow* list = QxUiWindowLookup(handle);
  auto* data = list ? list->as<QxUiListData>() : nullptr;
  if (!data || index < 0 || index >= static_cast<int>(data->items.size())) return;
  data->items.erase(data->items.begin() + index);
  // Scrolls back to the top so firstRow never points past the shortened item list.
  data->firstRow = 0;
  QxUiScrollSync(list);
  // Handle 0 names the current window, and no repaint is done for it here.
  if (handle != 0) QxUiPaintWindow(list);
}
