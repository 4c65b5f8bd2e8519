// A scene light as a game component: it wraps one engine light node (which it never
// destroys), keeps the light's properties, joins the field society's light set while it is a
// member and ranks itself against other lights at a point, so that creatures can pick the
// lights that cast their shadows.
#pragma once

#include <array>

#include "engine/scene/qx_scene.h"
#include "game/components/society_ext.h"

namespace game {

class CGCBLight : public CSceneLightBase {
 public:
  // Reads the light's intensity, colour and range from the engine; shown.
  CGCBLight(QxNodeHandle lightNode, int kind);
  ~CGCBLight() override;

  int Update(int ticks) override;
  // Joins the society and its light set; a society without a light set refuses (0).
  int AttachToSociety(CSociety* society) override;
  // Leaves the light set, then the society; 0 outside a society.
  int DetachFromSociety() override;
  void Show(int visible) override;

  // Operations other than CompareAt return 0 and change nothing without a light node.
  int GetPlacement(float* position, float* direction, float* up) override;
  virtual int SetPlacement(const float* position, const float* direction, const float* up);
  virtual int SetColour(const float* rgb);
  virtual int SetRange(float range);
  virtual int SetIntensity(float intensity);
  virtual int SetKind(int kind);
  // The stored values; each output optional.
  virtual int GetProperties(int* kind, float* rgb, float* range, float* intensity) const;
  int CompareAt(const CSceneLightBase* other, const float* point) const override;

  QxNodeHandle LightNode() const { return node_; }
  bool IsShown() const { return visible_ != 0; }

 private:
  // Whether the light stands above the point and within its range of it.
  bool Reaches(const float* point, float* distanceSq) const;
  // The light's ranking value at a point at that squared distance.
  float StrengthAt(float distanceSq) const;
  std::array<float, 3> WorldPosition() const;

  QxNodeHandle node_ = 0;
  int kind_ = 0;
  std::array<float, 3> colour_{};
  float range_ = 0.0f;
  float intensity_ = 0.0f;
  int visible_ = 1;
};

}  // namespace game
