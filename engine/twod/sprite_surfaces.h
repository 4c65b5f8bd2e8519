// The table of image surfaces: 2048 entries with a high-water count, each a surface shared
// by the images that name its index, and beside it, for a surface in video memory, a
// system-memory copy (its twin) that refills it after a display loss. Internal to the engine.
#pragma once

#include <memory>

#include "platform/surface.h"

struct QxSurfaceEntry {
  std::shared_ptr<platform::Surface> surface;
  std::shared_ptr<platform::Surface> twin;
  int references = 0;  // images naming this entry
};

constexpr int kQxSurfaceTableSize = 2048;

// A new entry of one reference with a display-format surface of the size: system memory for
// placement flags 0, else wherever the driver places it (with a twin when that is video
// memory). The index, or -1 when the table is full or the surface cannot be made.
int QxSurfaceTableCreate(int width, int height, int placementFlags);
// The entry, or null for an index that is not in use.
QxSurfaceEntry* QxSurfaceTableAt(int index);
void QxSurfaceTableAddRef(int index);
// Drops one reference; the last one clears the entry (and lowers the count at the top).
void QxSurfaceTableRelease(int index);
// The high-water count and the entries holding a surface.
int QxSurfaceTableCount();
int QxSurfaceTableLive();
// A surface of its own: off-screen, system memory, display format; null on failure.
std::shared_ptr<platform::Surface> QxSurfaceCreateOwn(int width, int height);
