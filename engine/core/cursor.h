// The mouse pointer: the remembered selection and, over an exclusive display that does not
// show the desktop's pointer, the software pointer surface that presentation draws.
// Internal to the engine.
#pragma once

#include <memory>

#include "platform/surface.h"

struct QxSoftwarePointer {
  std::shared_ptr<platform::Surface> surface;  // 64 x 64; null: the system pointer is used
  platform::Rect source;                       // the part of the surface that shows
  int hotX = 0, hotY = 0;
};

extern QxSoftwarePointer g_softwarePointer;

// The program's pointer images, numbered 1 (arrow), 2 (wait) and 3 (cross): rows of
// characters ('.' transparent, '#' outline, 'o' fill) and the hot-spot text "x y".
struct QxPointerImage {
  int width = 0, height = 0;
  const char* const* rows = nullptr;
  const char* hotSpot = nullptr;
};
// Null for a number without an image.
const QxPointerImage* QxPointerResource(int number);

// Forgets the software pointer (its surface is released with the display).
void QxCursorReset();
