// Key tracks: each holds the keys of one kind for one actor, ordered by frame, and once per
// scene tick turns them into changes of the actor. Apply works on the frame the scene is
// entering (current + 1); Advance then makes that frame current. Event tracks act on a key's
// frame; value tracks hold, jump or step evenly from key to key.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "game/cutscene/scene_actor.h"
#include "game/cutscene/scene_keys.h"

namespace game {

class ActorTrack;

class SKeyManager {
 public:
  // Takes the first key of the kind.
  explicit SKeyManager(std::unique_ptr<SKey> first);
  virtual ~SKeyManager();
  SKeyManager(const SKeyManager&) = delete;
  SKeyManager& operator=(const SKeyManager&) = delete;

  virtual int GetTypeId() const { return typeId_; }
  virtual int Apply() = 0;
  virtual int Advance() = 0;
  // Back to the state before the first frame; 0.
  virtual int Reset();

  // Takes a key of the track's kind, replacing (and deleting) one at the same frame; 0. A key
  // of another kind is refused (-1) and stays with the caller.
  int AddKey(std::unique_ptr<SKey>& key);
  SKey* FindKeyAt(std::int64_t frame) const;
  // The key with the smallest frame after the frame, or null.
  SKey* FindNextKey(std::int64_t frame) const;

  void SetActor(SActor* actor) { actor_ = actor; }
  void SetTrack(ActorTrack* track) { track_ = track; }
  SActor* Actor() const { return actor_; }
  std::int64_t CurrentFrame() const { return current_; }
  std::size_t KeyCount() const { return keys_.size(); }
  int FirstKeyFrame() const { return static_cast<int>(firstFrame_); }
  int LastKeyFrame() const { return static_cast<int>(lastFrame_); }

 protected:
  SKey* FirstKey() const { return keys_.begin()->second.get(); }
  // The actor as the class a kind acts on; null for any other actor.
  template <class Actor>
  Actor* ActorAs() const {
    return dynamic_cast<Actor*>(actor_);
  }

  SActor* actor_ = nullptr;
  ActorTrack* track_ = nullptr;
  std::map<int, std::unique_ptr<SKey>> keys_;
  int typeId_ = 0;
  // Frames are counted wider than the keys' 32 bits, so that steps around any key frame a
  // file holds cannot overflow.
  std::int64_t current_ = -1;
  std::int64_t firstFrame_ = 0;
  std::int64_t lastFrame_ = 0;
  std::int64_t nextFrame_ = -1;
};

// A new track of the kind of the key, holding it as its first key; null (the key stays with
// the caller) for a kind without a track.
std::unique_ptr<SKeyManager> CreateKeyManager(std::unique_ptr<SKey>& first);

}  // namespace game
