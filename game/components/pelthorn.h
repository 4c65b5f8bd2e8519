// The creature that fights: a mixed creature with a move set read from the move file beside
// its model. A move is a run of steps, each playing one action of the model for a number of
// frames while the creature is turned and moved; moves report hit events at given frames and
// chain into combos along the move trees, a follow-up queued inside the hit window starting
// where the running move ends.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "game/components/fence_moves.h"
#include "game/components/mix_creature.h"
#include "game/components/society_ext.h"

namespace game {

class CMPelthorn : public CGCBMixCreature {
 public:
  // The value PollMoveEvent sets on the move's final hit event.
  static constexpr std::int32_t kFinalMoveEvent = 1 << 28;

  // An empty creature without moves.
  CMPelthorn();
  // The model "<directory>\<name>" and its move file "<directory>\<name up to '.'>.fn"; a move
  // file that is missing or refused leaves the creature without moves.
  CMPelthorn(const char* name, int flags, const char* directory);
  ~CMPelthorn() override;

  int Update(int ticks) override;
  // The per-frame work: the base's and the companion's, travel, approach, afterimages, the
  // timed action, then the move camera.
  int UpdateFrame(int ticks) override;
  // The base's, then every attached creature's.
  void Show(int visible) override;
  void SetTransparency(float alpha) override;
  // The model's part, else the first attached creature's part of that name.
  QxNodeHandle FindPart(const char* name) override;
  // Copies sharing this creature's model, moves and trees (CloneShared) or with copies of
  // them (CloneDeep), with copies of the attached creatures; they join this creature's
  // society.
  CMPelthorn* CloneShared() override;
  CMPelthorn* CloneDeep() override;
  int Load(const char* name, const char* directory) override;
  int PlayActionRestart(int action, int /*mode*/) override { return PlayMove(action, nullptr, 0); }
  // While a move runs: the move index, its length and the frame within the first step's
  // action; zeros otherwise.
  void GetActionState(int* action, int* length, int* offset) const override;
  int SeekInAction(int frame) override { return SeekInMove(frame); }

  // ---- Moves ----
  // Starts move `index` of the current table from rest, or queues it as the follow-up of the
  // running move while inside its hit window; 1 when started or queued.
  virtual int PlayMove(int index, IBsCreature* target, int suppressCamera);
  // PlayMove of the first move with that id; an unknown id is reported to the debug trace.
  virtual int PlayMoveById(std::int32_t id, IBsCreature* target, int suppressCamera);
  virtual void StartMove(int index);
  // Advances the running move by ticks, stopping at the end of the current step; 0 when the
  // move ended.
  virtual int AdvanceMove(int ticks);
  // Starts step `step` of the running move: its action, turns, end point, frame and motion.
  virtual void HandleMoveEvent(int step);
  // One frame of step `step`.
  virtual void ApplyMoveStep(int step);
  virtual int EndMove();
  // Starts a queued follow-up where the previous move ended.
  virtual int PrepareMove(int index);
  // The next hit event due (the event word with its low 16 bits cleared, kFinalMoveEvent
  // set on the final one); -1 when none.
  virtual std::int32_t PollMoveEvent();
  virtual int IsInHitWindow() const;
  virtual int FindMoveIndex(std::int32_t id) const;
  // Moves the running move to `frame` (0 <= frame < length): forward tick by tick, backward
  // by playing it again from where it started. 0 without a move or for a frame outside it.
  virtual int SeekInMove(int frame);
  // Makes another move table current while no move runs.
  virtual int SelectMoveTable(int table);
  // The move kind (0, 1 or -1) of the first move with that id; -1 for none.
  virtual int GetMoveKindById(std::int32_t id) const;
  // The running move's kind; -1 when none runs.
  virtual int GetCurrentMoveKind() const;
  // Where a follow-up of the move starts (0 at home, 1 where the last move left the
  // fighter, -1 undecided); -1 for a bad index.
  virtual int GetMoveSide(int index) const;
  // The hit event count and id of the current move record (move 0 while none runs).
  virtual int GetMoveEventCount() const;
  virtual std::int32_t GetMoveId() const;
  int CurrentTable() const { return table_; }

  // ---- Actions besides moves ----
  // Plays frames first to last of the model with the play mode in force while the root
  // travels in a straight line to (x, y, z), one share per frame drawn. 0 for a range
  // outside the model's frames or of no frames.
  virtual int StartTravelRange(int first, int last, float x, float y, float z);
  // Walks to (x, y, z) in three phases of the action: up to its loop start in place, the loop
  // section travelling (the whole action for one without a loop section), the rest with root
  // motion set to `phase3RootMotion`; then back to the idle action. With `face` the fighter first turns towards the point. 0 while a travel
  // range runs or when the action cannot start.
  virtual int StartApproach(int action, float x, float y, float z, int face, int phase3RootMotion);
  // The same with action 2, keeping the phase-3 root motion and saved root-motion values.
  virtual int StartApproachAction2(float x, float y, float z);
  // Plays the action once, after `delay` ticks, with root motion, then the idle action. With
  // `restore`, the root is put at the placement stored by SetActionOncePlacement at the
  // start and at the end, once one has been stored. 0 for a bad action or delay.
  virtual int PlayActionOnce(int action, int delay, int restore);
  void SetActionOncePlacement(const float* position, const float* direction);
  // Stores the idle action; plays it (loop section, else whole) unless it already plays or
  // a move runs.
  virtual int SetIdleAction(int action);
  // Plays the idle action from where the fighter stands, unless a move runs.
  virtual int PlayIdleAction();
  virtual int IsNonNegative(float value) const { return value >= 0.0f ? 1 : 0; }
  // Two points kept for the game.
  virtual int SetMoveTargetPoints(const float* a, const float* b);
  int IdleAction() const { return idleAction_; }
  bool HasMoveTargetPoints() const { return hasTargetPoints_; }
  const float* MoveTargetPoint(int which) const { return targetPoints_[which == 0 ? 0 : 1]; }
  bool IsTravelling() const { return travel_.active; }
  int ApproachState() const { return approach_.state; }
  bool IsActionOnceActive() const { return once_.active; }

  // ---- Combos along the move trees ----
  virtual CFenceTree* NextComboStep();
  virtual int IsComboInput(int index) const;
  virtual std::int32_t GetComboId() const;
  virtual void ClearCombo();

  // ---- Afterimages: frozen copies left behind that fade out ----
  // 0 switches them off; 1 leaves copies at `rate` per second until switched off, 2 until
  // the action ends; each fades by `fade` per tick (0 counts as 0.001 for both) and is
  // deleted by the society when gone. The first copy is left at once. 0 for other modes.
  virtual int SetAfterimageMode(int mode, float fade, float rate);
  // Fades out frozen, marked to be deleted by the society once invisible; face textures go.
  virtual int FadeOutAndStop(float speed);
  // Creatures of visual effects leave no afterimages.
  void SetEffectCreature(bool effect) { effectCreature_ = effect; }
  bool IsEffectCreature() const { return effectCreature_; }
  int AfterimageMode() const { return afterimageMode_; }
  float AfterimageFade() const { return afterimageFade_; }
  float AfterimageRate() const { return afterimageRate_; }

  // ---- Attached creatures (weapons and the like), by key ----
  // Keys are opaque pointer-sized values, compared and never dereferenced: callers pass the
  // same key (a name pointer or a number) to attach and to detach.
  using AttachKey = std::uintptr_t;
  // Hangs the creature's parts under this creature's parts of the same names and keeps it,
  // replacing (deleting) what the key held; a null creature only detaches. 0, with the
  // creature left to the caller, for this creature itself, a creature attached already, or
  // one of the same model as the one the key holds; on 1 the creature belongs to this one.
  virtual int AttachByKey(AttachKey key, CGCBMixCreature* creature);
  // Takes the creature under key out of the attachments as it hangs and gives it to the
  // caller: it no longer shows, fades or is copied with this one. Null when the key holds none.
  std::unique_ptr<CGCBMixCreature> TakeAttached(AttachKey key);
  virtual void ShowCompanions(int visible);
  CGCBMixCreature* Attached(AttachKey key) const;
  int AttachedCount() const { return static_cast<int>(attached_.size()); }
  // The creature a move with the companion flag brings along, while it runs.
  CMPelthorn* Companion() const { return companion_.get(); }

  // ---- The move camera ----
  // Sets up the running move's camera kind in the society: kind 15 draws a kind from 5 to
  // 12 other than the last one; with suppress set only a camera-file kind (4) plays. 0
  // outside a society.
  virtual int ChooseMoveCamera(int suppress);
  // Sets up camera kind `kind` (0 none; 1 and 2 scene cameras; 4 a camera file of the move
  // in place of the society's cameras until the move ends; 5 to 12 placed view cameras
  // that follow and turn each frame); 0 outside a society and for kinds without a camera.
  virtual int PlayMoveCamera(int kind);
  int LastCameraKind() const { return lastCameraKind_; }
  // High 4 bits how the view camera moves, low 4 bits how it turns.
  int FollowMode() const { return followMode_; }
  float FollowDamping() const { return followDamping_; }
  float TurnDamping() const { return turnDamping_; }
  const float* FollowPoint() const { return followPoint_; }
  bool HasSetAsideCameras() const { return setAsideCameras_ != nullptr; }

  // ---- The move trees: a backup set, and pruning of the branches that lead to no combo ----
  // Replaces the backup set by a deep copy of every move tree; 0 without moves.
  virtual int SaveFenceTrees();
  // Replaces every move tree by a deep copy of its backup; 0 without a backup set.
  virtual int RestoreFenceTrees();
  // Prunes the subtree below `tree` (see FilterFenceTree in fence_tree.h); true when kept.
  virtual bool FilterFenceTree(CFenceTree* tree);
  // Prunes every move tree; the roots themselves stay. 0 without moves.
  virtual int FilterFenceTrees();

  // ---- Placements ----
  // 0 for a null position; the direction is stored only when given.
  virtual int SetMoveOrigin(const float* position, const float* direction);
  virtual void ResetMoveOrigin();
  virtual void ReturnToHome();

  // ---- State read by the game ----
  bool HasMoves() const { return moves_ != nullptr; }
  int MoveCount() const { return moves_ ? moves_->MoveCount() : 0; }
  bool IsMoveRunning() const { return running_; }
  int CurrentMove() const { return moveIndex_; }
  int CurrentStep() const { return step_; }
  int MoveElapsed() const { return elapsed_; }
  int MoveLength() const { return moveLength_; }
  bool IsFollowUpQueued() const { return queued_; }
  bool IsComboFollow() const { return comboFollow_; }
  const CFenceTree* CurrentComboNode() const { return comboCurrent() ? comboNode_ : nullptr; }
  const FenceMoveSet* Moves() const { return moves_.get(); }

 protected:
  struct MovePlacement {
    float position[3] = {};
    float direction[3] = {0.0f, -1.0f, 0.0f};
    float up[3] = {0.0f, 0.0f, 1.0f};
  };
  const std::vector<FenceMove>& currentTable() const { return moves_->tables[static_cast<std::size_t>(table_)]; }
  bool movePlayable(int index) const;
  const McbAction* actionOf(const FenceStep& step) const;
  MovePlacement rootPlacement() const;
  void placeRoot(const MovePlacement& placement);
  bool loadMoves(const char* name, const char* directory);
  // The combo nodes belong to the trees as they are now (creatures sharing the move set may
  // have replaced them since).
  bool comboCurrent() const { return moves_ && comboGeneration_ == moves_->treeGeneration; }
  // The trees were replaced or pruned: no combo node may be kept.
  void treesChanged();
  CSocietyExt* fieldSociety() const { return dynamic_cast<CSocietyExt*>(Society()); }
  CSceneCamerasBase* sceneCameras() const;
  // The running move's camera file in place of the society's cameras.
  int playMoveCameraFile();
  // Puts the society's own cameras back after a camera-file move.
  void restoreSceneCameras();
  // Drives the view camera for the frame by the follow mode.
  void updateMoveCamera();
  // Frames of the travel range for a logic update.
  int stepTravelFrames(int ticks);
  void updateTravel(int ticks);
  void updateApproach(int ticks);
  void updateActionOnce(int ticks);
  // One afterimage: a frozen shared copy at the current frame, fading out.
  void spawnAfterimage();
  void updateAfterimages();
  // The companion of move `index`: "<model name up to '.'>f<move id><rest of the name>".
  void startCompanion(int index);
  // What both copies take over besides the model and the moves: placements, the helper
  // node, copies of the attached creatures (deep ones shown) and the society.
  void copyFighterInto(CMPelthorn& copy, bool deep);
  // The target's root node and its part "_top" (0 when it has none).
  QxNodeHandle targetRoot() const { return target_ ? target_->FindPart(nullptr) : 0; }

  std::shared_ptr<FenceMoveSet> moves_;
  int table_ = 0;
  FenceTrees backupTrees_;

  bool running_ = false;
  int moveIndex_ = 0;
  int step_ = 0;
  int elapsed_ = 0;
  int stepEnd_ = 0;
  int moveLength_ = 0;
  int stepStart_ = 0;
  bool queued_ = false;
  int queuedIndex_ = 0;
  bool prepared_ = false;
  int lastEventFrame_ = -1;
  bool newStep_ = false;
  IBsCreature* target_ = nullptr;
  IBsCreature* nextTarget_ = nullptr;

  MovePlacement home_;
  MovePlacement moveStart_;
  MovePlacement origin_;
  MovePlacement stepFrom_;
  float stepEndPoint_[3] = {};
  float targetPoints_[2][3] = {};
  bool hasTargetPoints_ = false;

  int idleAction_ = 0;
  struct TravelRange {
    bool active = false;
    int progress = 0;
    int length = 0;
    int first = 0;
    int last = 0;
    float target[3] = {};
    float perFrame[3] = {};
  } travel_;
  struct Approach {
    int state = 0;
    int action = 0;
    float target[3] = {};
    int phase3RootMotion = 0;
    int savedRootMotion = 0;
  } approach_;
  struct ActionOnce {
    bool active = false;
    int action = 0;
    int delay = 0;
    int progress = 0;
    int length = 0;
    bool restore = false;
    std::optional<MovePlacement> placement;
  } once_;

  std::map<AttachKey, std::unique_ptr<CGCBMixCreature>> attached_;
  std::unique_ptr<CMPelthorn> companion_;

  bool effectCreature_ = false;
  int afterimageMode_ = 0;
  float afterimageFade_ = 0.0f;
  float afterimageRate_ = 0.0f;
  CTickTimer afterimageTimer_;

  std::unique_ptr<CSceneCamerasBase> setAsideCameras_;
  QxNodeHandle helperNode_ = 0;
  int lastCameraKind_ = 0;
  int followMode_ = 0;
  float followPoint_[3] = {};
  float followDamping_ = 0.0f;
  float turnDamping_ = 0.0f;

  CFenceTree* comboNode_ = nullptr;
  CFenceTree* nextComboNode_ = nullptr;
  bool comboFollow_ = false;
  std::uint64_t comboGeneration_ = 0;
};

}  // namespace game
