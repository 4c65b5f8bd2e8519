#include "engine/twod/ui_window.h"

#include "engine/core/pools.h"

namespace {
QxUiWindow* focusedEntry = nullptr;

template <typename Pool>
void destroySlot(Pool& pool, QxHandle handle, QxHandle kind) {
  const int slot = QxHandleSlot(handle, kind, Pool::kSize);
  if (slot < 0) return;
  auto* record = pool.at(static_cast<std::uint32_t>(slot));
  if (!record) return;
  pool.vacate(slot);
  delete record;
}
}  // namespace

// The engine creates no interface windows of its own, so the tables stay empty until
// windows exist and these operations find nothing to act on.
QxUiWindow* QxUiHitTest(int, int, int* insidePanel) {
  if (insidePanel) *insidePanel = 0;
  return nullptr;
}
QxUiWindow* QxUiUpdateHover(QxUiWindow*, int x, int y) { return QxUiHitTest(x, y, nullptr); }
void QxUiDispatch(QxUiWindow*, QxUiWindow*, QxUiWindow*, int, int, int) {}
void QxUiCallHandlers(QxUiWindow*, QxUiWindow*, int, int, int) {}
void QxUiTextInput(int) {}
void QxUiCancelTextEntry() { focusedEntry = nullptr; }
void QxUiFocusTextEntry(QxUiWindow* entry) { focusedEntry = entry; }
void QxUiComposedRects(void (*)(int, int, int, int)) {}
QxUiWindow* QxUiFocusedTextEntry() { return focusedEntry; }

void QxUiDestroyWindow(QxHandle window) {
  if (focusedEntry && (static_cast<QxHandle>(focusedEntry->slot) | kQxKindUiWindow) == window) focusedEntry = nullptr;
  destroySlot(g_uiWindows, window, kQxKindUiWindow);
}
void QxUiDestroyFrame(QxHandle frame, int) { destroySlot(g_uiFrames, frame, kQxKindUiFrame); }
void QxUiDestroyGroup(QxHandle group, int) { destroySlot(g_uiGroups, group, kQxKindUiGroup); }
