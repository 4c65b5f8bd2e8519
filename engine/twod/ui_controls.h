// Scroll bars, lists and menus as dispatch and painting work them. Internal to the engine.
#pragma once

#include "engine/twod/ui_window.h"

// Rows of lists are the font height + 2 apart, menu items the font height + 6.
constexpr int kQxUiListRow = kQxUiFontHeight + 2;
constexpr int kQxUiMenuRow = kQxUiFontHeight + 6;
// Scroll bars sync their thumbs over the bar's length less this much.
constexpr int kQxUiSyncArrows = 40;

// ---- Scroll bars ----
// The bar's length along its orientation, arrows included.
int QxUiScrollLength(const QxUiWindow& bar);
// The part of the bar under a point (None outside the bar).
QxUiScrollBarData::Part QxUiScrollPartAt(const QxUiWindow& bar, int x, int y);
// One step of a part: arrows by 1, the track by 10 (moving the linked list, else the thumb).
void QxUiScrollStep(QxUiWindow& bar, QxUiScrollBarData::Part part);
// Grabs the thumb at a point; dragging moves it with the pointer.
void QxUiScrollGrab(QxUiWindow& bar, int x, int y);
void QxUiScrollDrag(QxUiWindow& bar, int x, int y);
// Stops a held part: the repeat slot idles at 5 per second, no part, no current window.
void QxUiScrollRelease(QxUiWindow& bar);

// ---- Lists ----
// The item index under a point: -1 above the text area or past the items.
int QxUiListRowAt(const QxUiWindow& list, int y);

// ---- Menus ----
// The item under a point of the open pop-up, or -1.
int QxUiMenuItemAt(const QxUiWindow& menu, int x, int y);
// Opens or closes a menu (its pressed state follows); closing unhighlights it.
void QxUiMenuSetOpen(QxUiWindow& menu, bool open);

// ---- Text entries ----
// Focus by a click at x: a committed entry reopens with the caret at its end, another takes
// the caret at the clicked character. The entry focused before is committed.
void QxUiFocusTextEntryAt(QxUiWindow& entry, int x);
