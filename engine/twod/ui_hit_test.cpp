/*
 * Finds the UI window under a point and keeps the hover highlight in step with it. QxUiHitTest
 * searches the active frame, then the active group, then the world's window list, where a panel
 * counts only when nothing else matches. A global modal state or a modal frame cuts the search
 * short. QxUiUpdateHover moves the highlight from the previous window to the hit one and repaints
 * each window that changes.
 */
#include "engine/core/world.h"
#include "engine/twod/ui_window.h"

namespace {

bool inPopup(const QxUiWindow* window, int x, int y) {
  const auto* menu = std::get_if<QxUiMenuData>(&window->data);
  // The pop-up edges count as inside: a pop-up at x 20 with width 100 accepts x from 20 to 120.
  return menu && menu->open && x >= menu->popupX && x <= menu->popupX + menu->popupWidth && y >= menu->popupY &&
         y <= menu->popupY + menu->popupHeight;
}

bool highlights(const QxUiWindow* window) {
  return window->type == kQxUiToggleButton || window->type == kQxUiPushButton || window->type == kQxUiMenu;
}

QxUiWindow* firstContaining(const std::vector<QxUiWindow*>& windows, int x, int y, bool enabledAndVisible) {
  for (QxUiWindow* window : windows)
    if ((!enabledAndVisible || (window->enabled && window->visible)) && window->contains(x, y)) return window;
  return nullptr;
}

template <std::size_t Count>
QxUiWindow* firstContaining(QxUiWindow* const (&windows)[Count], int x, int y) {
  // Null entries are skipped.
  for (QxUiWindow* window : windows)
    if (window && window->contains(x, y)) return window;
  return nullptr;
}

}  // namespace

QxUiWindow* QxUiHitTest(int x, int y, int* insidePanel) {
  if (insidePanel) *insidePanel = 0;
  // A global modal state blocks every hit.
  if (g_ui.modal) return nullptr;
  if (const QxUiFrame* frame = g_ui.activeFrame) {
    if (QxUiWindow* hit = firstContaining(frame->children, x, y, true)) return hit;
    if (QxUiWindow* hit = firstContaining(frame->fixed, x, y)) return hit;
    // A modal frame hides everything behind it.
    if (frame->modal) return nullptr;
  }
  if (const QxUiGroup* group = g_ui.activeGroup) {
    if (QxUiWindow* hit = firstContaining(group->windows, x, y, false)) return hit;
    // An active group ends the search, even when nothing in it is hit.
    return firstContaining(group->fixed, x, y);
  }
  if (insidePanel) {
    const QxUiRect& panel = g_ui.panel;
    *insidePanel = x > panel.x && x < panel.x + panel.width && y > panel.y && y < panel.y + panel.height;
  }
  QxUiWindow* background = nullptr;
  for (QxUiWindow* window = g_world ? g_world->uiWindows : nullptr; window; window = window->next) {
    if (!window->enabled || !window->visible) continue;
    if (window->type == kQxUiMenu) {
      // A menu also catches points inside its open pop-up, even when they fall outside the menu's
      // own box.
      if (window->contains(x, y) || inPopup(window, x, y)) return window;
    } else if (window->contains(x, y)) {
      if (window->type != kQxUiPanel) return window;
      // The first panel in list order is kept as the fallback.
      if (!background) background = window;
    }
  }
  return background;
}

QxUiWindow* QxUiUpdateHover(QxUiWindow* previous, int x, int y) {
  QxUiWindow* hit = QxUiHitTest(x, y, nullptr);
  // Only the window types that highlight on hover are ever unhighlighted or repainted here.
  if (previous && previous != hit && highlights(previous) && previous->highlighted) {
    previous->highlighted = 0;
    QxUiPaintWindow(previous);
  }
  if (hit && highlights(hit) && !hit->highlighted) {
    hit->highlighted = 1;
    QxUiPaintWindow(hit);
  }
  return hit;
}
