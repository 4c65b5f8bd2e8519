// The engine font's sizes, set by QxFontCreate and read by the glyph routines. Internal to
// the engine.
#pragma once

struct QxEngineFont {
  int horizontalSize = 0;  // each at most 32
  int verticalSize = 0;
  int baseline = 0;        // the vertical size x 0.9, truncated
  int present = 0;         // a font was created
};

extern QxEngineFont g_engineFont;
