/*
 * Manages a fixed set of slots, each holding one looping positional sound node, and one listener
 * node. AddSound fills the first empty slot and leaves its sound stopped; Tick then lets the 3D
 * listener follow the listener node, and every 16th call it switches each slot by its squared
 * distance to the given position and commits the 3D settings. A slot's present flag records that
 * it plays, so SwitchSlot starts or stops a node only on a change, while SetPlaying stops or
 * resumes nodes without touching the flags. Until AttachListener runs, Tick does nothing.
 */
#include "game/world/scene_sound_pool.h"

#include <algorithm>
#include <string>

#include "engine/audio/qx_sound.h"
#include "engine/scene/qx_scene.h"
#include "game/world/scene_names.h"
#include "game/world/world_entry_flags.h"
#include "platform/debug_trace.h"

namespace game {

namespace {

constexpr float kSoundPoolMinDistance = 0.0f;  // keeps the wave's own minimum
constexpr float kSoundPoolMaxDistance = 250.0f;
constexpr int kSoundPoolLoop = 1;

}  // namespace

// A negative count gives no slots, so AddSound then never stores a sound.
SceneSoundPool::SceneSoundPool(int slotCount) : slots_(static_cast<std::size_t>(std::max(0, slotCount))) {
  QxSoundConfigure(2, 11025, 8, 0.01f);
}

SceneSoundPool::~SceneSoundPool() {
  for (const Slot& slot : slots_)
    if (slot.node) QxNodeDestroy(slot.node);
  if (listener_) QxNodeDestroy(listener_);
}

void SceneSoundPool::AttachListener(QxHandle parent) {
  if (listener_) {
    QxNodeSetParent(listener_, parent);
    return;
  }
  QxNodeBegin(QX_NODE_GROUP);
  listener_ = QxNodeCreate(parent);
}

void SceneSoundPool::AddSound(std::string_view wave, const float* position) {
  const auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.node == 0; });
  if (free == slots_.end()) return;
  QxNodeBegin(QX_NODE_SOUND);
  const QxHandle node = QxNodeCreate(0);
  // A failed creation leaves the slot free for a later sound.
  if (!node) return;
  if (IsContainedDataName(wave))
    QxSoundNodeLoadWave(node, std::string(wave).c_str());
  else
    platform::debugTrace("Sound wave name refused: " + std::string(wave));
  QxNodeTranslate(node, position[0], position[1], position[2], 0);
  QxSoundNodeUpdatePosition(node);
  free->node = node;
  std::copy(position, position + 3, free->position.begin());
  free->flags = 0;
  QxSoundNodeSetDistances(node, kSoundPoolMinDistance, kSoundPoolMaxDistance);
  QxSoundNodeStop(node);
  SwitchSlot(*free, false);
}

void SceneSoundPool::SwitchSlot(Slot& slot, bool on) {
  if (!slot.node) return;
  if (!IsWorldEntryActive(slot.flags)) {
    if (on) {
      slot.flags |= kWorldEntryPresent;
      QxSoundNodePlay(slot.node, kSoundPoolLoop);
    }
  } else if (!on) {
    slot.flags &= ~kWorldEntryPresent;
    QxSoundNodeStop(slot.node);
  }
}

void SceneSoundPool::SetPlaying(bool on) {
  for (Slot& slot : slots_) {
    if (!slot.node) continue;
    if (on && IsWorldEntryActive(slot.flags))
      QxSoundNodePlay(slot.node, kSoundPoolLoop);
    else if (!on)
      QxSoundNodeStop(slot.node);
  }
}

void SceneSoundPool::Tick(bool follow, const float* position) {
  if (!listener_) return;
  ++counter_;
  if (follow) QxSoundListenerFollowNode(listener_);
  // counter_ is 8 bits and 256 is a multiple of 16, so the cadence holds across its wrap: calls
  // 16, 32 and so on pass.
  if ((counter_ & 0x0F) != 0) return;
  SwitchByDistance(position);
  QxSoundCommit3D();
}

void SceneSoundPool::SwitchByDistance(const float* position) {
  for (Slot& slot : slots_) {
    const float dx = slot.position[0] - position[0];
    const float dy = slot.position[1] - position[1];
    const float dz = slot.position[2] - position[2];
    SwitchSlot(slot, dx * dx + dy * dy + dz * dz < kAudibleDistanceSquared);
  }
}

}  // namespace game
