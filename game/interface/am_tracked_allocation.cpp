#include "game/interface/am_tracked_allocation.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/qx_core.h"
#include "game/interface/am_object.h"
#include "game/interface/am_window_manager.h"

namespace game {
namespace {

struct AmTrackedBlock {
  void* block = nullptr;
  std::size_t size = 0;
  CAmObject* object = nullptr;  // set once the object's constructor ran
  bool destroyed = false;       // destroyed by the sweep, freed when it ends
};

std::vector<AmTrackedBlock>& amRegistry() {
  static std::vector<AmTrackedBlock> registry;
  return registry;
}

bool amSweeping = false;
bool amEngineCalls = true;

}  // namespace

void* AmTrackedNew(std::size_t size) {
  // The registry exists before the sweep is registered, so that it outlives the sweep.
  auto& registry = amRegistry();
  static const bool sweepAtExit = std::atexit(AmSweepTrackedObjects) == 0;
  (void)sweepAtExit;
  void* block = ::operator new(size);
  registry.push_back({block, size, nullptr, false});
  return block;
}

void AmTrackedDelete(void* block) {
  auto& registry = amRegistry();
  for (auto entry = registry.begin(); entry != registry.end(); ++entry)
    if (entry->block == block) {
      registry.erase(entry);
      break;
    }
  ::operator delete(block);
}

void AmDelete(CAmObject* object) {
  if (!object) return;
  if (amSweeping)
    for (const AmTrackedBlock& entry : amRegistry())
      if (entry.object == object && entry.destroyed) return;
  delete object;
}

void AmTrackedAdopt(CAmObject* object) {
  const auto* address = reinterpret_cast<const char*>(object);
  auto& registry = amRegistry();
  for (auto entry = registry.rbegin(); entry != registry.rend(); ++entry) {
    const auto* start = static_cast<const char*>(entry->block);
    if (!entry->object && address >= start && address < start + entry->size) {
      entry->object = object;
      return;
    }
  }
}

void AmSweepTrackedObjects() {
  if (amSweeping) return;
  amEngineCalls = QxEngineIsReady() != 0;
  AmDestroyWindowManager();
  auto& registry = amRegistry();
  amSweeping = true;
  // Destructors delete the parts they own, which leave the registry as they go; the walk
  // therefore looks for the first object not yet destroyed again after every destructor.
  auto firstLeft = [&registry] {
    for (AmTrackedBlock& entry : registry)
      if (!entry.destroyed) return &entry;
    return static_cast<AmTrackedBlock*>(nullptr);
  };
  while (AmTrackedBlock* entry = firstLeft()) {
    entry->destroyed = true;
    if (CAmObject* object = entry->object) object->~CAmObject();
  }
  for (const AmTrackedBlock& entry : registry) ::operator delete(entry.block);
  registry.clear();
  amSweeping = false;
  amEngineCalls = true;
}

std::size_t AmTrackedBlockCount() { return amRegistry().size(); }

bool AmEngineCallsAllowed() { return amEngineCalls; }

}  // namespace game
