// The image surface table and the surfaces of images' own.
#include <array>

#include "engine/core/engine_lock.h"
#include "engine/core/surface_ops.h"
#include "engine/core/world.h"
#include "engine/twod/qx_sprite_system.h"
#include "engine/twod/sprite_image.h"
#include "engine/twod/sprite_surfaces.h"

namespace {

// count is one past the highest slot in use; slots below it may be empty and are reused before the
// table grows.
struct QxSurfaceTable {
  std::array<QxSurfaceEntry, kQxSurfaceTableSize> entries;
  int count = 0;
};
QxSurfaceTable g_surfaceTable;

std::shared_ptr<platform::Surface> createSurface(int width, int height, platform::MemoryPlace memory) {
  // Returns null when there is no world or display, when either size is below 1, or when the
  // display cannot create the surface.
  if (!g_world || !g_world->display || width < 1 || height < 1) return nullptr;
  platform::SurfaceDesc desc;
  desc.width = width;
  desc.height = height;
  desc.memory = memory;
  std::shared_ptr<platform::Surface> surface;
  if (g_world->display->createSurface(desc, surface) != platform::Result::Ok) return nullptr;
  return surface;
}

}  // namespace

std::shared_ptr<platform::Surface> QxSurfaceCreateOwn(int width, int height) {
  return createSurface(width, height, platform::MemoryPlace::System);
}

int QxSurfaceTableCreate(int width, int height, int placementFlags) {
  QxSurfaceTable& table = g_surfaceTable;
  // The first empty slot below count is reused; otherwise the new entry goes at count. A full
  // table returns -1.
  int index = table.count;
  for (int i = 0; i < table.count; ++i)
    if (!table.entries[static_cast<std::size_t>(i)].surface) {
      index = i;
      break;
    }
  if (index >= kQxSurfaceTableSize) return -1;
  auto surface = createSurface(width, height,
                               placementFlags == 0 ? platform::MemoryPlace::System : platform::MemoryPlace::Video);
  if (!surface) return -1;
  QxSurfaceEntry& entry = table.entries[static_cast<std::size_t>(index)];
  // A surface in video memory also gets a system-memory twin, which QxSurfaceRestoreAll copies
  // back after the surface is lost.
  if (surface->inVideoMemory()) entry.twin = createSurface(width, height, platform::MemoryPlace::System);
  entry.surface = std::move(surface);
  // Starts with one holder; each QxSurfaceTableAddRef adds one and each QxSurfaceTableRelease
  // takes one off.
  entry.references = 1;
  if (index == table.count) ++table.count;
  return index;
}

QxSurfaceEntry* QxSurfaceTableAt(int index) {
  if (index < 0 || index >= g_surfaceTable.count) return nullptr;
  QxSurfaceEntry& entry = g_surfaceTable.entries[static_cast<std::size_t>(index)];
  return entry.surface ? &entry : nullptr;
}

void QxSurfaceTableAddRef(int index) {
  if (QxSurfaceEntry* entry = QxSurfaceTableAt(index)) ++entry->references;
}

void QxSurfaceTableRelease(int index) {
  QxSurfaceEntry* entry = QxSurfaceTableAt(index);
  if (!entry || --entry->references > 0) return;
  *entry = QxSurfaceEntry{};
  // count shrinks only when the last slot is freed; freeing slot 2 with count 5 leaves count at 5,
  // and slot 2 is reused by the next create.
  if (index == g_surfaceTable.count - 1) --g_surfaceTable.count;
}

int QxSurfaceTableCount() { return g_surfaceTable.count; }

// Counts only filled slots, so it can be below QxSurfaceTableCount.
int QxSurfaceTableLive() {
  int live = 0;
  for (int i = 0; i < g_surfaceTable.count; ++i)
    if (g_surfaceTable.entries[static_cast<std::size_t>(i)].surface) ++live;
  return live;
}

void QxSurfaceRestoreAll() {
  // Takes the engine lock itself. Only lost surfaces that have a twin are restored and refilled
  // from it; surfaces without a twin are skipped.
  QxEngineLock lock;
  for (int i = 0; i < g_surfaceTable.count; ++i) {
    QxSurfaceEntry& entry = g_surfaceTable.entries[static_cast<std::size_t>(i)];
    if (!entry.surface || !entry.twin || !entry.surface->isLost()) continue;
    if (entry.surface->restore() != platform::Result::Ok) continue;
    QxBlitWaiting(*entry.surface, entry.surface->bounds(), *entry.twin, entry.twin->bounds(), 0, kQxSurfaceTries);
  }
}
