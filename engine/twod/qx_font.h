// The engine text font as the shutdown reaches it.
#pragma once

// Creates and selects the engine font of a face; 1 on success.
int QxFontOpen(const char* face);
// Deletes the engine font when one exists.
void QxFontRelease();
