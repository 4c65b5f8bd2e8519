/*
 * Owns interface window, frame and group records in fixed pools and links windows into a doubly
 * linked list headed by the world and ended by g_ui.last. Creation takes the first free pool slot
 * and appends the window; handles encode the slot and a kind tag, and lookup decodes them.
 * Destruction must first remove every reference the engine holds (frames, groups, focus, open
 * menu, mouse, list and scroll bar links) before freeing the slot and the record.
 */
#include "engine/twod/ui_window.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/scene/frame_chain.h"

QxUiState g_ui;

namespace {

QxUiTypeData dataFor(std::int32_t type, int width) {
  switch (type) {
    case kQxUiTextEntry: {
      QxUiTextEntryData entry;
      // Characters that fit while characters x 8 + 3 stays below the box width.
      entry.visibleCount = std::max(0, (width - 4) / kQxUiCell);
      return entry;
    }
    case kQxUiCheckBox: return QxUiCheckBoxData{};
    case kQxUiScrollBar: return QxUiScrollBarData{};
    case kQxUiList: return QxUiListData{};
    case kQxUiMenu: return QxUiMenuData{};
    default: return std::monostate{};
  }
}

template <typename Record, typename Pool>
Record* createIn(Pool& pool) {
  // Returns null when the pool has no free slot; otherwise the record is allocated here and freed
  // by the matching destroy function.
  const int slot = pool.freeSlot();
  if (slot < 0) return nullptr;
  auto* record = new Record;
  record->slot = slot;
  pool.put(slot, record);
  return record;
}

void unlinkFromList(QxUiWindow* window) {
  // A window with no predecessor is the list head, so the world's head pointer moves on.
  if (window->previous)
    window->previous->next = window->next;
  else if (g_world && g_world->uiWindows == window)
    g_world->uiWindows = window->next;
  // A window with no successor is the tail, so g_ui.last moves back.
  if (window->next)
    window->next->previous = window->previous;
  else if (g_ui.last == window)
    g_ui.last = window->previous;
  window->previous = window->next = nullptr;
}

// Drops every reference the engine keeps to a window about to be freed.
void forgetReferences(QxUiWindow* window) {
  for (QxUiFrame* frame : g_uiFrames.slots) {
    if (!frame) continue;
    std::erase(frame->children, window);
    for (QxUiWindow*& fixed : frame->fixed)
      if (fixed == window) fixed = nullptr;
  }
  for (QxUiGroup* group : g_uiGroups.slots) {
    if (!group) continue;
    std::erase(group->windows, window);
    for (QxUiWindow*& fixed : group->fixed)
      if (fixed == window) fixed = nullptr;
  }
  // The window whose auto-repeat runs also has its repeat timer in slot 5 reset.
  if (g_ui.current == window) {
    g_ui.current = nullptr;
    QxTimerSet(5, 5.0f, nullptr, 0);
  }
  if (g_ui.focusedEntry == window) g_ui.focusedEntry = nullptr;
  if (g_ui.openMenu == window) g_ui.openMenu = nullptr;
  for (QxUiWindow** held : {&g_mouse.pointer, &g_mouse.previous, &g_mouse.pressed})
    if (*held == window) *held = nullptr;
}

// A list drops its items and its scroll bars' links; a scroll bar unlinks itself from its list.
void unlinkTypeData(QxUiWindow* window) {
  if (auto* list = window->as<QxUiListData>()) {
    list->items.clear();
    for (QxUiWindow* bar : {list->verticalBar, list->horizontalBar})
      if (auto* barData = bar ? bar->as<QxUiScrollBarData>() : nullptr) barData->list = nullptr;
  } else if (auto* bar = window->as<QxUiScrollBarData>()) {
    if (auto* list = bar->list ? bar->list->as<QxUiListData>() : nullptr) {
      if (list->verticalBar == window) list->verticalBar = nullptr;
      if (list->horizontalBar == window) list->horizontalBar = nullptr;
    }
  }
}

// Destroys a container's windows by handle (a window listed twice is destroyed once).
template <std::size_t FixedCount>
void destroyWindows(const std::vector<QxUiWindow*>& windows, QxUiWindow* const (&fixed)[FixedCount]) {
  // Handles are copied first because destroying a window erases it from the containers' window
  // vectors, which may be the vector iterated here.
  std::vector<QxHandle> handles;
  for (const QxUiWindow* window : windows) handles.push_back(window->handle());
  for (const QxUiWindow* window : fixed)
    if (window) handles.push_back(window->handle());
  for (QxHandle handle : handles) QxUiDestroyWindow(handle);
}

}  // namespace

std::int32_t QxUiListData::columnCount() const {
  std::size_t longest = 0;
  // An empty list has 0 columns.
  for (const std::string& item : items) longest = std::max(longest, item.size());
  return static_cast<std::int32_t>(longest);
}

QxUiWindow* QxUiWindowCreate(std::int32_t type, int x, int y, int width, int height) {
  if (!QxEngineHasWorld()) return nullptr;
  auto* window = createIn<QxUiWindow>(g_uiWindows);
  if (!window) return nullptr;
  window->type = type;
  window->x = x;
  window->y = y;
  window->width = width;
  window->height = height;
  window->data = dataFor(type, width);
  // Appends at the tail; the first window becomes the world's list head.
  window->previous = g_ui.last;
  if (g_ui.last)
    g_ui.last->next = window;
  else
    g_world->uiWindows = window;
  g_ui.last = window;
  return window;
}

QxUiFrame* QxUiFrameCreate() { return QxEngineHasWorld() ? createIn<QxUiFrame>(g_uiFrames) : nullptr; }
QxUiGroup* QxUiGroupCreate() { return QxEngineHasWorld() ? createIn<QxUiGroup>(g_uiGroups) : nullptr; }

QxUiWindow* QxUiWindowLookup(QxHandle window) {
  // Handle 0 means the current auto-repeat window, which may be null.
  if (window == 0) return g_ui.current;
  // A handle of the wrong kind or out of the pool's range gives a negative slot, and so null.
  const int slot = QxHandleSlot(window, kQxKindUiWindow, decltype(g_uiWindows)::kSize);
  return slot < 0 ? nullptr : g_uiWindows.at(static_cast<std::uint32_t>(slot));
}
QxUiFrame* QxUiFrameLookup(QxHandle frame) {
  const int slot = QxHandleSlot(frame, kQxKindUiFrame, decltype(g_uiFrames)::kSize);
  return slot < 0 ? nullptr : g_uiFrames.at(static_cast<std::uint32_t>(slot));
}
QxUiGroup* QxUiGroupLookup(QxHandle group) {
  const int slot = QxHandleSlot(group, kQxKindUiGroup, decltype(g_uiGroups)::kSize);
  return slot < 0 ? nullptr : g_uiGroups.at(static_cast<std::uint32_t>(slot));
}

void QxUiListLinkScrollBars(QxUiWindow* list, QxUiWindow* verticalBar, QxUiWindow* horizontalBar) {
  auto* data = list ? list->as<QxUiListData>() : nullptr;
  if (!data) return;
  // A window that is not a scroll bar is dropped to null, so neither link can point at another
  // window type.
  data->verticalBar = verticalBar && verticalBar->as<QxUiScrollBarData>() ? verticalBar : nullptr;
  data->horizontalBar = horizontalBar && horizontalBar->as<QxUiScrollBarData>() ? horizontalBar : nullptr;
  for (QxUiWindow* bar : {data->verticalBar, data->horizontalBar})
    if (bar) bar->as<QxUiScrollBarData>()->list = list;
  // The thumbs are set at once from the list's current first row and column.
  QxUiScrollSync(list);
}

void QxUiForgetFrameChain(QxHandle chain) {
  // Scans every pool slot, including windows not in the linked list.
  for (QxUiWindow* window : g_uiWindows.slots) {
    if (!window) continue;
    if (window->enabledImage == chain) window->enabledImage = 0;
    if (window->disabledImage == chain) window->disabledImage = 0;
  }
}

void QxUiComposedRects(void (*visit)(int x, int y, int width, int height)) {
  for (QxUiWindow* window = g_world ? g_world->uiWindows : nullptr; window; window = window->next) {
    if (!window->visible) continue;
    // An open menu contributes only its pop-up rectangle, a panel its own rectangle; other windows
    // none.
    if (const auto* menu = window->as<QxUiMenuData>(); menu && menu->open)
      visit(menu->popupX, menu->popupY, menu->popupWidth, menu->popupHeight);
    else if (window->type == kQxUiPanel)
      visit(window->x, window->y, window->width, window->height);
  }
}

void QxUiDestroyWindow(QxHandle handle) {
  QxUiWindow* window = QxUiWindowLookup(handle);
  if (!window) return;
  // References are cleared before the window is unlinked and freed, so no engine pointer is left
  // dangling.
  forgetReferences(window);
  unlinkFromList(window);
  unlinkTypeData(window);
  // The image frame chains belong to the window and are destroyed with it.
  QxFrameChainDestroy(window->enabledImage);
  QxFrameChainDestroy(window->disabledImage);
  g_uiWindows.vacate(window->slot);
  delete window;
}

void QxUiDestroyFrame(QxHandle handle, int withChildren) {
  QxUiFrame* frame = QxUiFrameLookup(handle);
  if (!frame) return;
  // The active frame pointer is cleared before the record is freed; the slot is vacated before its
  // windows are destroyed.
  if (g_ui.activeFrame == frame) g_ui.activeFrame = nullptr;
  g_uiFrames.vacate(frame->slot);
  if (withChildren) destroyWindows(frame->children, frame->fixed);
  delete frame;
}

void QxUiDestroyGroup(QxHandle handle, int withChildren) {
  QxUiGroup* group = QxUiGroupLookup(handle);
  if (!group) return;
  // Follows the same order as QxUiDestroyFrame: clear the active pointer, free the slot, then
  // destroy the windows if asked.
  if (g_ui.activeGroup == group) g_ui.activeGroup = nullptr;
  g_uiGroups.vacate(group->slot);
  if (withChildren) destroyWindows(group->windows, group->fixed);
  delete group;
}
