// A creature taking part in an effect set: either a sword-fighting creature loaded by the
// object itself, playing one of its moves, or the set's owner bound to it, so that effect
// objects can hang on the owner's parts and the set can brighten or darken the owner. Most
// operations act on the creature's root node.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/components/pelthorn.h"
#include "game/effects/a_model.h"

namespace game {

class A_MCObject : public A_Model {
 public:
  A_MCObject() = default;
  ~A_MCObject() override;

  // Binds an existing creature (not owned) and captures its parts' colours.
  void BindOwner(CMPelthorn* creature);
  // Loads "<name up to '.'>.MCB" from ".\data\creature" as a creature of this object's own; 0
  // when the name is refused (a path separator or "..") or no creature model was made.
  int LoadModel(const char* name) override;
  void PlayAction(int action, int endFrame, int restartFrame, int loop) override;
  // Recolours every part: the captured colours times the value.
  void SetBrightness(float value);
  // Brightness plus step, kept within 0..1.
  void AddBrightness(float step);
  float Brightness() const { return brightness_; }

  QxNodeHandle GetNode(const char* partName) override;
  void GetFrame(QxNodeHandle partNode, float* position, float* direction, float* up) override;
  void Scale(float sx, float sy, float sz, int mode) override;
  void SetVisible(int flag) override;
  int AdvanceFrame(int n) override;
  void StepCreature() override;
  void RestartAction() override;

  CMPelthorn* Creature() const { return creature_; }
  int IsFinished() const { return finished_; }

 private:
  // Every part node, first list (rigid parts) then second (morph parts).
  std::vector<QxNodeHandle> PartNodes() const;
  void CaptureColours();
  void Release();

  int ownsCreature_ = 0;
  CMPelthorn* creature_ = nullptr;
  // Per part: ambient, diffuse, specular, emissive.
  std::vector<std::array<float, 12>> baseColours_;
  int brightnessMode_ = 2;
  float brightness_ = 1.0f;
  int action_ = 0;
  int endFrame_ = -1;
  int restartFrame_ = 0;
  int loopAction_ = 0;
  int finished_ = 0;
};

}  // namespace game
