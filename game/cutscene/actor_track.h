// The keys of one actor: one key track per kind of key its script uses, stepped once per
// scene tick in ascending kind order (all applies, then all advances).
#pragma once

#include <map>
#include <memory>

#include "game/cutscene/key_manager.h"
#include "game/cutscene/scene_actor.h"

namespace game {

class ScenePlayer;

class ActorTrack {
 public:
  explicit ActorTrack(ScenePlayer* player) : player_(player) {}
  ~ActorTrack();
  ActorTrack(const ActorTrack&) = delete;
  ActorTrack& operator=(const ActorTrack&) = delete;

  // Stores the actor in the track and in every track of keys.
  void SetActor(SActor* actor);
  // Gives the key to the track of its kind, made with it when there is none yet; 0. A kind
  // without a track refuses it (-1); the key then stays with the caller.
  int AddKey(std::unique_ptr<SKey>& key);
  void Step();
  void Reset();

  ScenePlayer* Player() const { return player_; }
  SActor* Actor() const { return actor_; }
  // The track of a kind, or null.
  SKeyManager* Manager(int typeId) const;
  std::size_t ManagerCount() const { return managers_.size(); }

 private:
  ScenePlayer* player_;
  SActor* actor_ = nullptr;
  std::map<int, std::unique_ptr<SKeyManager>> managers_;
};

}  // namespace game
