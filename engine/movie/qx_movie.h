// Movies: AVI files and whatever else the decoder reads, played full screen into the back
// surface until their end or Escape. Handles are slot | 0x0F000000, slots 1 to 30. Every
// operation answers 0 when the engine is not ready.
#pragma once

#include "engine/core/qx_core.h"

// Engine start: clears the movie table; 1 when the decoder is ready.
int QxComInit();
// Opens a movie file (the path as given, resolved case-blind) in the lowest free slot;
// handle, or 0 when no slot is free or the file cannot be decoded ("QXAudioDDK: File format not
// supported." to the debug output, a missing file too). A file that is there and cannot be
// decoded is told with the error box, one not found only when files are not optional; each once
// a run.
QxHandle QxMovieOpen(const char* path);
// Plays the movie at (x, y) in its own size, blocking until it ends or Escape is pressed;
// `stored1` and `stored2` are only kept, `ignored` is not used. 0 when it could not start.
int QxMoviePlay(QxHandle movie, int x, int y, int stored1, int stored2, int ignored);
// Frees the movie and lowers the count to the highest occupied slot; 0 for an unknown handle.
int QxMovieClose(QxHandle movie);
