// The animated creature of the game: a game component that plays the actions of a loaded
// .MCB model. Rigid parts take per-frame matrices and morph parts per-frame vertex keys, both
// able to blend toward another frame; an action queue with cross-fades, root movement that
// walks the base node, fades and a pulsing tint, swappable face textures, copies that share
// or duplicate the model, and frame boxes.
//
// Copies made by CopySharedInto share the model, the prepared flags, the scratch arrays and
// the frame boxes (CGCBase's shared owner count tells how many others hold them) and own
// copies of the engine nodes; the last holder frees what they share.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/components/bs_creature.h"
#include "game/components/creature_shadow.h"
#include "game/components/mcb_model_data.h"
#include "game/components/society.h"

namespace game {

// A box: minimum x, y, z, then maximum x, y, z.
using McbFrameBox = std::array<float, 6>;

class CGCBMixCreature : public CGCBase, public IBsCreature {
 public:
  static constexpr int kStartNow = 16;
  static constexpr int kCrossFade = 32;
  // SetFadeMode's fades of the creature's opacity: in from 0, out from 1.
  static constexpr int kFadeIn = 1;
  static constexpr int kFadeOut = 2;
  static constexpr int kQueue = 0;

  // An empty creature, to be filled by a copy or a load.
  CGCBMixCreature();
  // Loads the model and its face textures, then plays action 0 looping.
  CGCBMixCreature(const char* name, int flags, const char* directory);
  ~CGCBMixCreature() override;

  // ---- Component updates ----
  // Advances the frame by ticks (see the play modes).
  int Update(int ticks) override;
  // Records the ticks of the visual update; 1.
  int UpdateFrame(int ticks) override;
  // Runs the fades and the shadow.
  int UpdateAlways(int ticks) override { return UpdateFade(ticks); }
  virtual int UpdateFade(int ticks);
  void Show(int visible) override;
  void SetSuspended(int suspended) override { CGCBase::SetSuspended(suspended); }

  // ---- Loading ----
  // Appends ".MCB" to a name without ".", reads "<directory>\<name>" and takes the model: all
  // actions prepared when flags is non-zero, the base node and the marked parts hidden. 1.
  virtual int LoadModel(const char* name, int flags, const char* directory);
  int Load(const char* name, const char* directory) override { return LoadModel(name, 1, directory) ? 1 : 0; }

  // ---- Actions ----
  // flags 16 start now, 32 cross-fade into it from the current frame, 0 queue it after the
  // current action; 0 for an unknown or unprepared action, or mode 2 for an action without a
  // loop section (McbAction::HasLoopSection). Modes: 0 play to the last frame and hold, 1 loop, 2 loop the loop
  // section; -1 keeps the mode.
  virtual int StartAction(int action, int mode, int flags);
  virtual int PlayActionRestart(int action, int mode) { return StartAction(action, mode, kStartNow); }
  int PlayAction(int action, int loop) override { return StartAction(action, loop ? 1 : 0, kStartNow); }
  int PlayActionEx(int action, int loop, int rootMotion) override;
  // flags & 0xF the mode, & 0xF0 the start flags; & 0xF000 0x1000 root motion on, 0x2000 off.
  int PlayActionFlags(int action, int flags) override;
  // Queues the action in loop-section mode and walks it with root motion from where the
  // creature stands.
  virtual int PlayActionFromHere(int action);
  // An explicit range; 0 when last < first, first < 0 or last is not a frame.
  virtual int SetFrameRange(int count, int first, int last, int third, int loopFirst, int loopLast, int mode);
  virtual int PrepareAction(int action);
  virtual void PrepareAllActions();
  virtual int IsActionDone() const;
  virtual void GetActionState(int* action, int* length, int* offset) const;
  virtual int SeekInAction(int offset);
  virtual int IsValidFrame(int frame) const;
  // While set, frames run over the whole model, wrapping at the frame count.
  void SetWholeModelCycle(int on) { wholeModelCycle_ = on; }

  // ---- Frames ----
  virtual int SetFrame(int frame);
  // A whole frame, blended toward the next by the fraction when it is at least 1e-6.
  virtual int SetFramePosition(float position);
  int GetFrame() const { return currentFrame_; }
  float GetFramePosition() const { return framePosition_; }
  virtual void SetFrozen(int frozen) { frozen_ = frozen; }
  virtual void ApplyFramePositions(int frame);
  virtual void ApplyFrameBones(int frame);
  // Blends every part toward frame by weight x (0 keeps the current pose, 1 reaches it).
  virtual int BlendToColumn(int frame, float x);
  // Key `key` of morph part `part` as mesh vertices: the stored key itself for the text form,
  // else written into buffer (position and, where keys have them, normal). Null when out of range.
  virtual const float* GetKeyFrameVertices(int key, int part, float* buffer);
  // The part's vertices at a frame, interpolated between its keys, in buffer.
  virtual const float* GetFrameVertices(int frame, int part, float* buffer);

  // ---- Root movement and walking ----
  // Stores both switches; returns the enable switch.
  virtual int SetActionListener(int enable, int collide);
  // Walks the base node by the root movement between the current frame and the next (the
  // previous one when backward); the forward walk's result, -1 without a range.
  virtual int StepRootMotion(int backward);
  virtual void ApplyRootMotion();
  virtual int WalkForward(int ignored, float distance, int follow);
  // With walk: forward by dy and sideways by dx with collision, then dz up; 0 when both walks
  // were done, bit 0 / bit 1 when the forward / sideways walk failed. Without: moves by (dx, dy, dz).
  virtual int MoveBy(float dx, float dy, float dz, int walk);
  // Turns about the up axis by the signed angle in degrees; a turn the terrain or a collision
  // refuses is undone.
  virtual int TurnBy(float degrees, int keepOnTerrain);

  // ---- Display ----
  virtual void ShowMarkedParts(int visible);
  virtual void SetTransparency(float alpha);
  virtual void SetPartsRenderOption(int option, int value);
  virtual void SetPartsFillMode(int mode);
  virtual void SetPartsCulling(int mode);
  // Colour triples (null keeps one) on every material of every part.
  virtual void SetMaterialColours(const float* ambient, const float* diffuse, const float* specular,
                                  const float* emissive);
  virtual void SavePartColours();
  virtual void RestorePartColours();
  // 0 stops and resets the tint, 1 fades in from alpha 0, 2 fades out from alpha 1, 3 pulses.
  virtual int SetFadeMode(int kind, float speed);
  // A fade-out that ends also marks the creature dead, so that its society deletes it.
  void SetDeleteWhenFaded(int on) { deleteWhenFaded_ = on; }
  // Empties list, then adds every morph part node and every rigid part node (not the marked
  // ones when visibleOnly).
  virtual void CollectPartNodes(std::vector<QxNodeHandle>& list, int visibleOnly);
  // The current frame's box, computed once per frame; -1 without a box table, else 1.
  virtual int GetFrameBox(float* out);
  virtual void ComputeFrameBox();

  // ---- Face textures ("<model stem>m00", "m01", ... found in the texture directory) ----
  virtual int LoadFaceTextures(const char* modelName, const char* partName);
  // 0 puts back the part's own material, n >= 1 face texture n.
  virtual int SetPartTexture(const char* partName, int index);
  // Puts every part's own material back and destroys the face materials.
  virtual void ReleaseFaceMaterials();
  virtual void ReleaseFaceTextures() { ReleaseFaceMaterials(); }

  // ---- Shadows (creature_shadow.h): blobs per light or a projected shadow texture ----
  // Draws the shadow for the lights of the society that reach the creature; nothing unless
  // the shadow is on and the creature visible.
  virtual int UpdateShadow();
  virtual int EnableShadow(int on);
  virtual int CallEnableShadow(int on) { return EnableShadow(on); }
  int SetShadowMode(int mode) override;
  virtual void SetShadowKind(int value) { shadowKind_ = value; }

  // ---- Copies ----
  virtual void CopySharedInto(CGCBMixCreature& other);
  virtual void CopyDeepInto(CGCBMixCreature& other);
  // New creatures owned by the caller, attached to this creature's society when it has one.
  virtual CGCBMixCreature* CloneShared();
  virtual CGCBMixCreature* CloneDeep();
  IBsCreature* CloneDeepInto(IBsCreature* creature) override;
  IBsCreature* CloneSharedInto(IBsCreature* creature) override;

  // ---- Creature interface ----
  void GetRootTransform(float* position, float* forward, float* up) override;
  QxNodeHandle FindPart(const char* name) override;
  int CollectPartData(std::vector<QxNodeHandle>* nodes, std::vector<std::string>* names) override;
  int AttachCreature(IBsCreature* other) override;
  int Tick() override;

  // ---- State read by the game ----
  const McbModelData* Model() const { return shared_ ? shared_->model.get() : nullptr; }
  QxNodeHandle BaseNode() const { return baseNode_; }
  const std::vector<QxNodeHandle>& RigidNodes() const { return rigidNodes_; }
  const std::vector<QxNodeHandle>& MorphNodes() const { return morphNodes_; }
  const McbAction& CurrentRange() const { return range_; }
  int CurrentAction() const { return currentAction_; }
  int PlayMode() const { return playMode_; }
  int QueuedAction() const { return queuedAction_; }
  float BlendWeight() const { return blendWeight_; }
  float Alpha() const { return alpha_; }
  int FadeMode() const { return fadeMode_; }
  int IsVisible() const { return visible_; }
  int LastWalkResult() const { return lastWalk_; }
  float RootHeight() const { return rootHeight_; }
  int ShadowOn() const { return shadowOn_; }
  int ShadowMode() const { return shadowMode_; }
  int ShadowKind() const { return shadowKind_; }
  int ShadowLightLimit() const { return shadowLightLimit_; }
  bool ShadowDirty() const { return shadowDirty_; }
  const CreatureShadow& Shadow() const { return shadow_; }
  const std::vector<QxHandle>& FaceMaterials() const { return faceMaterials_; }
  const std::string& ModelName() const { return modelName_; }
  const std::string& ModelDirectory() const { return modelDirectory_; }
  int RootMotion() const { return rootMotion_; }

 private:
  // What copies made by CopySharedInto hold together.
  struct SharedModel {
    std::unique_ptr<McbModelData> model;
    std::vector<int> prepared;                // per action
    std::vector<std::vector<float>> scratch;  // per morph part, one mesh vertex array
    std::vector<McbFrameBox> boxes;           // per frame
    std::vector<bool> boxReady;
  };
  // The part a face texture went on: its own material and the one shown.
  struct FacePart {
    QxHandle own = 0;
    QxHandle shown = 0;
  };

  const McbModelTables& tables() const { return shared_->model->Tables(); }
  int frameCount() const { return shared_ ? tables().frameCount : 0; }
  // Takes a new model (shared by no one yet) and uses its nodes.
  void AttachModel(std::unique_ptr<McbModelData> model, int prepareAll);
  // Lets go of the model: this creature's own nodes are destroyed, the model's are hidden
  // while other copies still use the model, and the last holder frees it.
  void ReleaseModel();
  // Copies of this creature's base and part nodes, hung as the model hangs them.
  void CopyNodesInto(CGCBMixCreature& other) const;
  int floatsPerKeyVertex(const VAPart& part) const;
  // The first frame of the queued action, -1 without one.
  int queuedFirstFrame() const;

  SharedModel* shared_ = nullptr;
  bool ownsNodes_ = false;  // copies own their nodes; otherwise they are the model's
  QxNodeHandle baseNode_ = 0;
  std::vector<QxNodeHandle> rigidNodes_;
  std::vector<QxNodeHandle> morphNodes_;
  std::string modelName_;
  std::string modelDirectory_;

  McbAction range_;
  int explicitRange_ = 0;
  int playMode_ = 1;
  int currentAction_ = 0;
  int currentFrame_ = 0;
  float framePosition_ = 0.0f;
  int wholeModelCycle_ = 0;
  int frozen_ = 0;
  int queuedAction_ = -1;
  int queuedMode_ = 0;
  float blendWeight_ = 0.0f;
  float blendStep_ = 0.0f;
  float rootHeight_ = 0.0f;
  int frameTicks_ = 0;

  int rootMotion_ = 0;
  int collide_ = 0;
  int lastWalk_ = 0;
  float fromHerePosition_[3] = {};
  float fromHereDirection_[3] = {};

  int tickTotal_ = 0;
  float alpha_ = 1.0f;
  int fadeMode_ = 0;
  float fadeSpeed_ = 0.0f;
  float pulsePhase_ = 0.0f;
  int deleteWhenFaded_ = 0;
  int visible_ = 1;

  int shadowOn_ = 0;
  int shadowMode_ = 2;
  int shadowKind_ = 0;
  int shadowLightLimit_ = 3;  // while the creature has no society
  bool shadowDirty_ = false;
  CreatureShadow shadow_;
  std::vector<QxNodeHandle> shadowParts_;  // drawn into the shadow texture

  std::vector<QxHandle> faceMaterials_;
  std::map<QxNodeHandle, FacePart> faceParts_;
  std::vector<std::pair<QxHandle, std::array<float, 12>>> savedColours_;
};

}  // namespace game
