/*
 * Hit-tests the open pop-up of a menu and opens or closes it, keeping g_ui.openMenu pointing at
 * the one open menu.
 */
#include "engine/twod/ui_controls.h"

int QxUiMenuItemAt(const QxUiWindow& menu, int x, int y) {
  const auto* data = std::get_if<QxUiMenuData>(&menu.data);
  if (!data || !data->open || x < data->popupX || x > data->popupX + data->popupWidth || y < data->popupY ||
      y > data->popupY + data->popupHeight)
    return -1;
  // Items start 5 pixels below the pop-up top, matching the layout paintMenuPopup draws.
  const int offset = y - data->popupY - 5;
  if (offset < 0) return -1;
  const int item = offset / kQxUiMenuRow;
  return item < static_cast<int>(data->items.size()) ? item : -1;
}

void QxUiMenuSetOpen(QxUiWindow& menu, bool open) {
  auto* data = menu.as<QxUiMenuData>();
  if (!data) return;
  data->open = open;
  menu.pressed = open;
  if (open) {
    g_ui.openMenu = &menu;
    return;
  }
  // Clears g_ui.openMenu only when this menu owns it, so closing a menu never forgets another one
  // that is open.
  menu.highlighted = 0;
  if (g_ui.openMenu == &menu) g_ui.openMenu = nullptr;
}
