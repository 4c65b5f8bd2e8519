// The 1024-entry texture table: records shared by name, counted references.
#include <algorithm>
#include <cstring>

#include "engine/assets/qx_assets.h"
#include "engine/assets/texture.h"
#include "engine/core/pools.h"

QxTextureRecord* QxTextureFind(std::string_view name) {
  if (name.empty()) return nullptr;  // records built from pixels have no name
  for (QxTextureRecord* record : g_textures.slots)
    if (record && QxExtEquals(record->name, name, 1)) return record;
  return nullptr;
}

bool QxTextureTableAdd(QxTextureRecord* record, std::string_view name) {
  const int slot = g_textures.freeSlot();
  if (slot < 0) return false;
  const std::size_t length = std::min(name.size(), kQxTextureNameField - 1);
  if (length > 0) std::memcpy(record->name, name.data(), length);
  record->name[length] = '\0';
  record->refCount = 1;
  record->slot = slot;
  g_textures.put(slot, record);
  return true;
}

void QxTextureRelease(QxTextureRecord* texture) {
  if (!texture || texture->refCount <= 0) return;
  if (--texture->refCount > 0) return;
  if (texture->slot >= 0 && g_textures.at(static_cast<std::uint32_t>(texture->slot)) == texture)
    g_textures.vacate(texture->slot);
  // Frame chains that run through the texture skip it from now on.
  for (QxTextureRecord* record : g_textures.slots)
    if (record && record->next == texture) record->next = texture->next;
  delete texture;
}

void QxTexturesFreeAll() {
  for (QxTextureRecord*& record : g_textures.slots) {
    delete record;
    record = nullptr;
  }
  g_textures.live = 0;
}

int QxTextureCount() { return g_textures.live; }
