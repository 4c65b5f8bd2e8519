/*
 * Starts and stops the sprite system under the engine lock. Start empties the table and requests a
 * position update and a re-sort. Stop frees every record and clears the sprite lock pitch.
 */
#include "engine/core/engine_lock.h"
#include "engine/core/world.h"
#include "engine/twod/qx_sprite_system.h"
#include "engine/twod/sprite_record.h"

void QxSpriteSystemStart() {
  QxEngineLock lock;
  QxSpriteTableInit();
  g_sprites.resort = g_sprites.positions = true;
}

void QxSpriteSystemStop() {
  QxEngineLock lock;
  g_sprites.underConstruction.reset();
  for (auto& entry : g_sprites.table) entry.reset();
  g_sprites.first = g_sprites.last = nullptr;
  g_sprites.initialised = false;
  g_qx.spriteLockPitch = 0;
}
