// Text drawn by QxDrawTextGdi. Until the font layer can draw glyphs, each call is kept so
// that the text and where it goes are known. Internal to the engine.
#pragma once

#include <string>

struct QxGdiTextCall {
  int x = 0, y = 0;
  std::string text;
  int r = 0, g = 0, b = 0;
};

// The last text line drawn (an empty text before the first).
const QxGdiTextCall& QxLastGdiText();
