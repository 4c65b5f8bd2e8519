// The light of an effect set: a light node whose colour and intensity the set's light keys
// step and make flicker.
#pragma once

#include "game/effects/a_model.h"

namespace game {

class A_LightingModel : public A_Model {
 public:
  // A light node with no parent; 1 when a node was made.
  int CreateLight(int kind, float intensity, float r, float g, float b);
  void SetIntensity(float value);
  // Each component is kept within 0..1.
  void SetColor(float r, float g, float b);
  void GetColor(float* r, float* g, float* b) const;
  void GetIntensity(float* out) const { *out = intensity_; }

 private:
  float colour_[3] = {};
  float intensity_ = 0.0f;
};

// The effect camera: it has no node of its own; the set lends it the caller's camera node
// and takes it back before the camera goes, so the caller's node survives the set.
class A_Camera : public A_Model {
 public:
  ~A_Camera() override { ForgetNode(); }
  void LendNode(QxNodeHandle node) { node_ = node; }
  void ReturnNode() { ForgetNode(); }
  // Eye and target in effect coordinates; roll in degrees.
  void LookAt(const float* eye, const float* target, float roll);
  void LookAtFromHere(const float* target);
};

}  // namespace game
