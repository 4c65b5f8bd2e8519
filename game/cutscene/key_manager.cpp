/*
 * Base bookkeeping for a key track: the keys are owned in a map keyed by frame, the first and last
 * key frames are cached after each change, and lookups go by exact frame or by next frame.
 */
#include "game/cutscene/key_manager.h"

#include <cstdint>

namespace game {

SKeyManager::SKeyManager(std::unique_ptr<SKey> first) {
  typeId_ = first->GetTypeId();
  firstFrame_ = lastFrame_ = first->frame;
  keys_[first->frame] = std::move(first);
}

SKeyManager::~SKeyManager() = default;

int SKeyManager::Reset() {
  current_ = -1;
  return 0;
}

int SKeyManager::AddKey(std::unique_ptr<SKey>& key) {
  if (!key || key->GetTypeId() != typeId_) return -1;
  const int frame = key->frame;
  // The map assignment destroys any key already at this frame; both cached frame bounds are then
  // refreshed from the map's ends.
  keys_[frame] = std::move(key);
  firstFrame_ = keys_.begin()->first;
  lastFrame_ = keys_.rbegin()->first;
  return 0;
}

SKey* SKeyManager::FindKeyAt(std::int64_t frame) const {
  // Frames outside the int range can hold no key, so they miss before the narrowing cast.
  if (frame < INT32_MIN || frame > INT32_MAX) return nullptr;
  const auto found = keys_.find(static_cast<int>(frame));
  return found == keys_.end() ? nullptr : found->second.get();
}

SKey* SKeyManager::FindNextKey(std::int64_t frame) const {
  if (frame > INT32_MAX) return nullptr;
  // Frames below the int range come before every key, so the first key is the answer.
  const auto found = frame < INT32_MIN ? keys_.begin() : keys_.upper_bound(static_cast<int>(frame));
  return found == keys_.end() ? nullptr : found->second.get();
}

}  // namespace game
