/*
 * Sends each key to the manager of its kind, held in a map keyed by type id whose ordering gives
 * the ascending-kind stepping. A new manager is wired to the actor and this track before it is
 * stored.
 */
#include "game/cutscene/actor_track.h"

namespace game {

ActorTrack::~ActorTrack() = default;

void ActorTrack::SetActor(SActor* actor) {
  actor_ = actor;
  for (auto& [id, manager] : managers_) manager->SetActor(actor);
}

int ActorTrack::AddKey(std::unique_ptr<SKey>& key) {
  if (!key) return -1;
  const auto found = managers_.find(key->GetTypeId());
  // An existing manager's own AddKey result is passed back unchanged.
  if (found != managers_.end()) return found->second->AddKey(key);
  std::unique_ptr<SKeyManager> manager = CreateKeyManager(key);
  if (!manager) return -1;
  manager->SetActor(actor_);
  manager->SetTrack(this);
  const int id = manager->GetTypeId();
  // The manager is stored under its own type id.
  managers_[id] = std::move(manager);
  return 0;
}

void ActorTrack::Step() {
  // Every manager applies before any advances, so no apply in a tick sees another kind already
  // advanced.
  for (auto& [id, manager] : managers_) manager->Apply();
  for (auto& [id, manager] : managers_) manager->Advance();
}

void ActorTrack::Reset() {
  for (auto& [id, manager] : managers_) manager->Reset();
}

SKeyManager* ActorTrack::Manager(int typeId) const {
  const auto found = managers_.find(typeId);
  return found == managers_.end() ? nullptr : found->second.get();
}

}  // namespace game
