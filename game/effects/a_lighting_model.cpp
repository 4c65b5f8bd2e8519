/*
 * Holds an effect light node and the effect camera. A_LightingModel keeps its own copy of colour
 * and intensity, so they can be read back even without a node. A_Camera converts effect
 * coordinates before aiming the node it has been lent.
 */
#include "game/effects/a_lighting_model.h"

#include <algorithm>

#include "game/effects/effect_math.h"

namespace game {

int A_LightingModel::CreateLight(int kind, float intensity, float r, float g, float b) {
  const float colour[3] = {r, g, b};
  // Creating again destroys the previous light first, so a model holds at most one node.
  if (node_) QxNodeDestroy(node_);
  node_ = QxLightCreate(0, kind, intensity, colour);
  intensity_ = intensity;
  // Keeps the arguments unclamped, unlike SetColor.
  std::copy(colour, colour + 3, colour_);
  return node_ ? 1 : 0;
}

void A_LightingModel::SetIntensity(float value) {
  intensity_ = value;
  if (node_) QxLightSetIntensity(node_, value);
}

void A_LightingModel::SetColor(float r, float g, float b) {
  colour_[0] = std::clamp(r, 0.0f, 1.0f);
  colour_[1] = std::clamp(g, 0.0f, 1.0f);
  colour_[2] = std::clamp(b, 0.0f, 1.0f);
  if (node_) QxLightSetColor(node_, colour_[0], colour_[1], colour_[2]);
}

void A_LightingModel::GetColor(float* r, float* g, float* b) const {
  *r = colour_[0], *g = colour_[1], *b = colour_[2];
}

void A_Camera::LookAt(const float* eye, const float* target, float roll) {
  if (!node_) return;
  float from[3] = {eye[0], eye[1], eye[2]}, to[3] = {target[0], target[1], target[2]};
  // Both points are converted on local copies, so the caller's arrays stay unchanged.
  EffectSwapYZ(from);
  EffectSwapYZ(to);
  EffectLookAt(node_, from, to, roll);
}

void A_Camera::LookAtFromHere(const float* target) {
  float eye[3];
  GetPosition(eye);
  LookAt(eye, target, 0.0f);
}

}  // namespace game
