// Interface windows, dialog frames and window groups, as the window procedure and the
// engine shutdown reach them. Internal to the engine.
#pragma once

#include <cstdint>

#include "engine/core/qx_core.h"

struct QxUiWindow {
  std::int32_t slot = 0;
  std::int32_t type = 0;  // 5 = text entry
};
struct QxUiFrame {
  std::int32_t slot = 0;
};
struct QxUiGroup {
  std::int32_t slot = 0;
};

constexpr std::int32_t kQxUiTextEntry = 5;
// Key codes a focused text entry receives for the editing keys.
constexpr int kQxUiKeyLeft = 259, kQxUiKeyRight = 260, kQxUiKeyDelete = 261, kQxUiKeyHome = 262,
              kQxUiKeyEnd = 263;

// The window under the point, or null; insidePanel tells whether the point lies inside the
// interface panel rectangle.
QxUiWindow* QxUiHitTest(int x, int y, int* insidePanel);
// Moves the highlight to the window under the point; returns it.
QxUiWindow* QxUiUpdateHover(QxUiWindow* previous, int x, int y);
// Events: 1 press, 2 release, 3 move while pressed, 4 double click, 5 auto-repeat tick.
void QxUiDispatch(QxUiWindow* window, QxUiWindow* previous, QxUiWindow* underPointer, int x, int y, int event);
void QxUiCallHandlers(QxUiWindow* window, QxUiWindow* underPointer, int x, int y, int event);
// Edits the focused text entry.
void QxUiTextInput(int code);
// Commits the focused entry without its handler and drops the focus.
void QxUiCancelTextEntry();
// Gives a text entry the text-input focus.
void QxUiFocusTextEntry(QxUiWindow* entry);
// The text entry holding the text-input focus, or null.
QxUiWindow* QxUiFocusedTextEntry();

// Calls visit with the rectangle of every visible interface window that presentation
// composes over the frame (type 10 with its content shown: the content's rectangle; type 1:
// its own), in the order of the world's window list.
void QxUiComposedRects(void (*visit)(int x, int y, int width, int height));

void QxUiDestroyWindow(QxHandle window);
void QxUiDestroyFrame(QxHandle frame, int withChildren);
void QxUiDestroyGroup(QxHandle group, int withChildren);
