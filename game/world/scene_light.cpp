/*
 * Wraps one engine light node as a society member. The constructor reads the intensity, colour and
 * range back from the node. Each setter writes to the engine before updating its cached copy.
 * Attaching joins both the society and its light set. CompareAt ranks lights at a point from the
 * cached kind, range and intensity and the node's current world position.
 */
#include "game/world/scene_light.h"

#include <algorithm>

namespace game {

CGCBLight::CGCBLight(QxNodeHandle lightNode, int kind) : node_(lightNode), kind_(kind) {
  QxLightGetParams(node_, &intensity_, colour_.data(), &range_);
}

CGCBLight::~CGCBLight() { CGCBLight::DetachFromSociety(); }

int CGCBLight::Update(int) { return 1; }

int CGCBLight::AttachToSociety(CSociety* society) {
  if (!node_ || !CGCBase::AttachToSociety(society)) return 0;
  auto* field = dynamic_cast<CSocietyExt*>(society);
  if (field && field->AddLight(this)) return 1;
  // Undoes the base attach when the society has no light set or refuses the light, so the light
  // never stays a member outside the set.
  CGCBase::DetachFromSociety();
  return 0;
}

int CGCBLight::DetachFromSociety() {
  if (!node_ || !Society()) return 0;
  if (auto* field = dynamic_cast<CSocietyExt*>(Society())) field->RemoveLight(this);
  CGCBase::DetachFromSociety();
  return 1;
}

void CGCBLight::Show(int visible) {
  if (!node_) return;
  QxNodeSetVisible(node_, visible);
  visible_ = visible;
}

int CGCBLight::GetPlacement(float* position, float* direction, float* up) {
  if (!node_) return 0;
  QxNodeGetWorldFrame(node_, position, direction, up);
  return 1;
}

int CGCBLight::SetPlacement(const float* position, const float* direction, const float* up) {
  if (!node_ || !position) return 0;
  QxNodeMatrixFromPlacement(node_, position, direction, up);
  return 1;
}

int CGCBLight::SetColour(const float* rgb) {
  if (!node_ || !rgb) return 0;
  QxLightSetColor(node_, rgb[0], rgb[1], rgb[2]);
  std::copy(rgb, rgb + 3, colour_.begin());
  return 1;
}

int CGCBLight::SetRange(float range) {
  if (!node_) return 0;
  QxLightSetRange(node_, range);
  range_ = range;
  return 1;
}

int CGCBLight::SetIntensity(float intensity) {
  if (!node_) return 0;
  QxLightSetIntensity(node_, intensity);
  intensity_ = intensity;
  return 1;
}

int CGCBLight::SetKind(int kind) {
  if (!node_) return 0;
  QxLightSetKind(node_, kind);
  kind_ = kind;
  return 1;
}

int CGCBLight::GetProperties(int* kind, float* rgb, float* range, float* intensity) const {
  if (!node_) return 0;
  if (kind) *kind = kind_;
  if (rgb) std::copy(colour_.begin(), colour_.end(), rgb);
  if (range) *range = range_;
  if (intensity) *intensity = intensity_;
  return 1;
}

std::array<float, 3> CGCBLight::WorldPosition() const {
  std::array<float, 3> position{};
  QxNodeGetWorldFrame(node_, position.data(), nullptr, nullptr);
  return position;
}

bool CGCBLight::Reaches(const float* point, float* distanceSq) const {
  const std::array<float, 3> at = WorldPosition();
  const float dx = at[0] - point[0], dy = at[1] - point[1], dz = at[2] - point[2];
  *distanceSq = dx * dx + dy * dy + dz * dz;
  // The light must stand higher than the point. Example: range 100, light at (80, 0, 60), point at
  // the origin: 6400 + 3600 = 10000 <= 10000, so it reaches.
  return at[2] > point[2] && *distanceSq <= range_ * range_;
}

float CGCBLight::StrengthAt(float distanceSq) const {
  if (kind_ == 1) return intensity_;
  // Kinds 2 and 3 fall off with squared distance, floored at 0.001 so a light on the point cannot
  // divide by zero. Example: intensity 2 at distance 10 ranks 0.02.
  if (kind_ == 2 || kind_ == 3) return intensity_ / std::max(distanceSq, 0.001f);
  return 0.0f;
}

// Returns -1 when this light is hidden or does not reach the point. It returns 1 when it outranks
// other, or when other is absent or does not reach. Otherwise it returns 0.
int CGCBLight::CompareAt(const CSceneLightBase* other, const float* point) const {
  if (!visible_) return -1;
  float distanceSq = 0.0f;
  if (point && !Reaches(point, &distanceSq)) return -1;
  if (!other) return 1;
  const auto* light = dynamic_cast<const CGCBLight*>(other);
  if (!light) return 0;
  if (!point) return intensity_ > light->intensity_ ? 1 : 0;
  float otherDistanceSq = 0.0f;
  if (!light->Reaches(point, &otherDistanceSq)) return 1;
  return StrengthAt(distanceSq) > light->StrengthAt(otherDistanceSq) ? 1 : 0;
}

}  // namespace game
