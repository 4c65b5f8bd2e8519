// The hero the player fights with: a sword-fighting creature whose logic update plays battle
// actions instead of moves: a current and a queued action, key frames, a slow-down divisor
// with a fractional frame, travel over an action's frames and the rules by which a requested
// action chains. It keeps four hit vertices on its meshes (head and body, front and behind),
// holds weapons for its hands, and owns one effect set played with the hero as owner.
#pragma once

#include <array>
#include <map>
#include <memory>

#include "game/components/battle_action.h"
#include "game/components/pelthorn.h"

namespace game {

class EfficacySet;

class CGrenholt : public CMPelthorn {
 public:
  static constexpr int kHitVertices = 4;
  static constexpr int kHitPointFloats = 18;

  CGrenholt();
  // The hero's model and move files; warns when the model has not exactly one morph part.
  CGrenholt(const char* name, int flags, const char* directory);
  ~CGrenholt() override;

  int Update(int ticks) override;
  int UpdateFrame(int ticks) override;
  int SetFrame(int frame) override { return CMPelthorn::SetFrame(frame); }
  void SetFrozen(int frozen) override;

  // ---- Battle actions ----
  // Makes the action current and starts its model action, unless its id is the current one.
  CGrenholt& SetAction(const BattleAction& action);
  // Starts or queues the action by its kind; 1 when started or queued, 0 when refused.
  int RequestAction(const BattleAction& action);
  int IsActionPlaying() const;
  int HasNoAction() const { return current_.actionFlag == 0; }
  int CanInterruptAction() const;
  void ClearActionFlags(int flag);
  void SetFrameDivisor(int divisor);
  int CrossedKeyFrame() const { return crossedKeyFrame_ >= 0; }
  // True within 3 frames of a key frame, with the frame minus that key frame.
  int NearKeyFrame(int* distance) const;
  // Drops the queued action.
  void ClearQueuedAction() { queued_ = {}; }
  // Moves the current action to its end frame and drops the queued one.
  void SkipToActionEnd();

  // ---- Hit points ----
  // Finds the mesh vertices within 0.1 of the four points (head front, head behind, body
  // front, body behind; 12 floats); a point without one is reported in a box.
  void FindHitVertices(const float* points);
  // Flags 1 head, 2 body (midpoints of the hit vertices, in the world), 4/8 left/right arm,
  // 16/32 left/right shin (part positions) into 18 floats; 0 when a pair asked for has a
  // missing vertex (its three floats are then zero), else 1.
  int GetHitPoints(float* out, int flags);

  // ---- Weapons (numbered 1, 2 ... in load order) ----
  // A hung weapon belongs to the hero's attachments under its number, so that it shows,
  // hides and fades with him; a weapon loaded and not hung belongs to the hero himself.
  // A weapon model from ".\creature\battle\weapon"; 1.
  int LoadWeapon(const char* name);
  // Holds, shows and hangs weapon `number` on the hero's parts; 0 when there is none.
  int AttachWeapon(int number);
  // Lets go of the held weapon (still the hero's): unhung, hidden and out of the attachments;
  // null when none is held.
  CGCBMixCreature* DetachWeapon();
  // Forgets the held weapon and frees every weapon, hung or not.
  void ClearWeapons();
  // The nodes of the rigid parts whose names end in "W" or "w", at most capacity; the number
  // written.
  int GetWeaponPartNodes(QxNodeHandle* out, int capacity) const;

  // ---- Effects ----
  // Loads and starts the set with the hero as owner, then sets its loop flag.
  void StartEffect(const char* name, int ignored, QxNodeHandle cameraNode, int cameraFollow, int loop);
  int IsEffectRunning() const;
  void StopEffect();
  void SetEffectMode(int loop);
  EfficacySet* Effect() const { return effect_.get(); }

  // Gives the other creature this model and switches its shadow off; 1.
  int CopyModelTo(CGCBMixCreature& other);

  const BattleAction& CurrentAction() const { return current_; }
  const BattleAction& QueuedAction() const { return queued_; }
  int FrameDivisor() const { return divisor_; }
  float FractionalFrame() const { return fractional_; }
  QxNodeHandle MorphPartNode() const { return morphNode_; }
  int WeaponCount() const { return static_cast<int>(weapons_.size()); }
  CGCBMixCreature* HeldWeapon() const;
  int TravelFlag() const { return travel_; }
  int HeroRootMotion() const { return heroRootMotion_; }

 private:
  // A hit vertex: which part list, which part, which vertex; read from the mesh on use.
  struct HitVertex {
    int part = -1;  // -1: not found
    bool morph = false;
    int vertex = 0;
  };
  void InitialState();
  // Makes the action current: its model action's range and play mode, start frame.
  void BeginAction(const BattleAction& action, int startFrame);
  bool ReadHitVertex(const HitVertex& hit, float* world, const float* rootMatrix) const;
  void WalkRoot(float forward, float sideways, int follow, int tilt) const;
  // The root movement (x, y) of a model frame.
  const float* RootAt(int frame) const;

  BattleAction current_;
  BattleAction queued_;
  int heroFrozen_ = 0;
  int travel_ = 0;
  int heroRootMotion_ = 0;
  int crossedKeyFrame_ = -1;
  int divisor_ = 1;
  int divisorCounter_ = 0;
  float fractional_ = 0.0f;
  std::array<HitVertex, kHitVertices> hitVertices_{};
  // Every loaded weapon by number, and those of them that are not hung (the hero's own).
  std::map<int, CGCBMixCreature*> weapons_;
  std::map<int, std::unique_ptr<CGCBMixCreature>> looseWeapons_;
  int heldNumber_ = 0;
  std::unique_ptr<EfficacySet> effect_;
  QxNodeHandle morphNode_ = 0;
};

}  // namespace game
