#include "engine/core/display.h"

namespace {
int selectedPointer = 0;
}

void QxCursorSelect(int pointer) {
  if (pointer >= 0 && pointer <= 3) selectedPointer = pointer;
}
void QxCursorRefresh() { QxCursorSelect(-1); }
