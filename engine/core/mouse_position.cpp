// The stored mouse position (the window procedure keeps it current) and the world accessor.
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "platform/pointer.h"

void QxMouseGetPosition(int* x, int* y) {
  if (!g_qx.ready) return;
  if (x) *x = g_mouse.x;
  if (y) *y = g_mouse.y;
}

int QxMouseSetPosition(int x, int y) {
  if (!g_qx.ready) return 0;
  g_mouse.x = x;
  g_mouse.y = y;
  platform::setCursorPosition(QxAppGetWindow(), x, y);
  return 1;
}

QxWorld* QxWorldGet() { return g_world; }
