// The creature interface through which the field, the cut-scenes and the battle drive a
// creature without knowing its class: loading, playing actions, finding parts, ticking and
// copying. Operations a creature does not provide keep the interface's plain bodies.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/scene/qx_scene.h"

namespace game {

class IBsCreature {
 public:
  static constexpr std::size_t kNameMax = 255;  // the name sits in a 256-character field

  virtual ~IBsCreature() = default;

  // The world position, forward and up directions of the creature's root (each optional).
  virtual void GetRootTransform(float* position, float* forward, float* up) = 0;
  // The node of the part of that name, letter case aside; null: the root node; 0 for none.
  virtual QxNodeHandle FindPart(const char* name) = 0;
  // Fills the lists (each optional) with the part nodes and their names; returns the count.
  virtual int CollectPartData(std::vector<QxNodeHandle>* nodes, std::vector<std::string>* names) = 0;
  virtual int Load(const char* name, const char* directory) = 0;
  virtual int PlayAction(int action, int loop) { return PlayActionEx(action, loop, 0); }
  virtual int PlayActionEx(int action, int loop, int rootMotion) = 0;
  virtual int PlayActionFlags(int action, int flags) = 0;
  // Copies a zero-terminated name (at most kNameMax characters are kept); returns 1.
  virtual int SetName(const char* name);
  // Copies the name into the caller's buffer of `size` bytes, cut to fit and terminated; 1.
  virtual int GetName(char* buffer, std::size_t size);
  virtual float GetConstantFloat() { return 1.0f; }
  // Hangs each part of other under this creature's part of the same name (the root without one).
  virtual int AttachCreature(IBsCreature* other) = 0;
  virtual void SetSuspended(int suspended) = 0;
  // One frame's updates at once.
  virtual int Tick() = 0;
  // Fill the given creature, or a new one when it is null, with a copy of this one: with a
  // model of its own, or sharing this creature's model. Null when the given creature cannot
  // take the copy.
  virtual IBsCreature* CloneDeepInto(IBsCreature* creature) = 0;
  virtual IBsCreature* CloneSharedInto(IBsCreature* creature) = 0;
  virtual int SetShadowMode(int mode) = 0;
  // The creature's action id, the kind of ground shadow its user asks for: 2 blobs that follow
  // the lights, 16 a shadow texture drawn from the creature (a far and a near field NPC; the
  // game settings' choice for the battle's fighters). 0 when it was the creature's already.
  int SetActionId(int id) { return SetShadowMode(id); }

  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace game
