/*
 * Keeps per-scene slices of animated-object states in one flat entry list, with parallel arrays of
 * ids and slice ends. Save splices a slice in place, Find returns a view into it, and WriteBody
 * and ReadBody turn the three arrays into the save section and back. A view from Find points into
 * entries_ and becomes invalid after the next Save, Clear or ReadBody.
 */
#include "game/world/scene_state_store.h"

#include <algorithm>
#include <limits>

#include "game/components/byte_cursor.h"
#include "game/data/little_endian.h"

namespace game {

bool SceneStateStore::Save(int sceneIndex, std::span<const SceneStateEntry> entries) {
  // Ids are stored as int16, so indices outside that range are refused before any change.
  if (sceneIndex < std::numeric_limits<std::int16_t>::min() || sceneIndex > std::numeric_limits<std::int16_t>::max())
    return false;
  const auto id = static_cast<std::int16_t>(sceneIndex);
  const auto found = std::find(ids_.begin(), ids_.end(), id);
  const auto k = static_cast<std::size_t>(found - ids_.begin());
  const bool newSlice = found == ids_.end();
  const std::size_t start = k == 0 ? 0 : static_cast<std::size_t>(ends_[k - 1]);
  const std::size_t oldLength = newSlice ? 0 : static_cast<std::size_t>(ends_[k]) - start;
  if (newSlice && ids_.size() >= static_cast<std::size_t>(kMaxScenes)) return false;
  // All checks come before any change, so a refusal leaves the store as it was; an existing slice
  // counts only by the growth it adds.
  if (entries_.size() - oldLength + entries.size() > static_cast<std::size_t>(kMaxEntries)) return false;

  if (newSlice) {
    ids_.push_back(id);
    // The end is computed before the insert, from the size the entries will reach.
    ends_.push_back(static_cast<std::int16_t>(entries_.size() + entries.size()));
    entries_.insert(entries_.end(), entries.begin(), entries.end());
    return true;
  }
  const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(start);
  entries_.erase(first, first + static_cast<std::ptrdiff_t>(oldLength));
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(start), entries.begin(), entries.end());
  const auto change = static_cast<int>(entries.size()) - static_cast<int>(oldLength);
  // Worked example: ids 3 and 7 with ends 2 and 5; saving 4 entries for scene 3 replaces entries
  // 0-1, change is +2, and both ends, the slice's own included, become 4 and 7.
  for (std::size_t later = k; later < ends_.size(); ++later)
    ends_[later] = static_cast<std::int16_t>(ends_[later] + change);
  return true;
}

std::optional<std::span<const SceneStateEntry>> SceneStateStore::Find(int sceneIndex) const {
  for (std::size_t k = 0; k < ids_.size(); ++k) {
    if (ids_[k] != sceneIndex) continue;
    const std::size_t start = k == 0 ? 0 : static_cast<std::size_t>(ends_[k - 1]);
    return std::span<const SceneStateEntry>(entries_).subspan(start, static_cast<std::size_t>(ends_[k]) - start);
  }
  return std::nullopt;
}

void SceneStateStore::Clear() {
  ids_.clear();
  ends_.clear();
  entries_.clear();
}

std::vector<std::uint8_t> SceneStateStore::WriteBody() const {
  std::vector<std::uint8_t> body;
  for (const std::int16_t id : ids_) le::PutU16(body, static_cast<std::uint16_t>(id));
  for (const std::int16_t end : ends_) le::PutU16(body, static_cast<std::uint16_t>(end));
  for (const SceneStateEntry& entry : entries_) {
    le::PutU16(body, static_cast<std::uint16_t>(entry.frame));
    le::PutU16(body, static_cast<std::uint16_t>(entry.onceBounce));
    body.push_back(entry.direction);
    body.push_back(entry.state);
    le::PutU16(body, 0);
  }
  return body;
}

bool SceneStateStore::ReadBody(int sceneCount, std::span<const std::uint8_t> body) {
  if (sceneCount < 0 || sceneCount > kMaxScenes) return false;
  const auto n = static_cast<std::size_t>(sceneCount);
  ByteCursor cursor(body);
  std::vector<std::int16_t> ids(n), ends(n);
  for (std::int16_t& id : ids) id = cursor.I16();
  std::int16_t previous = 0;
  for (std::int16_t& end : ends) {
    end = cursor.I16();
    if (end < previous) return false;
    previous = end;
  }
  const std::size_t entryCount = n == 0 ? 0 : static_cast<std::size_t>(ends.back());
  // Example: two scenes with ends 2 and 5 need 8 header bytes plus 40 entry bytes, 48 in all.
  if (cursor.Failed() || cursor.Left() != entryCount * kEntryBytes) return false;
  std::vector<SceneStateEntry> entries(entryCount);
  for (SceneStateEntry& entry : entries) {
    entry.frame = cursor.I16();
    entry.onceBounce = cursor.I16();
    entry.direction = cursor.U8();
    entry.state = cursor.U8();
    cursor.Skip(2);
  }
  ids_ = std::move(ids);
  ends_ = std::move(ends);
  entries_ = std::move(entries);
  return true;
}

}  // namespace game
