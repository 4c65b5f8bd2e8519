// A fighter's hit-point bar: a flat red quad whose right edge follows the shown percentage,
// centred on a point above the fighter and facing against a node's forward vector (the
// fighter's own, or the camera's so that it faces the player).
#pragma once

#include "engine/scene/qx_scene.h"

namespace game {

class FighterHpBar {
 public:
  static constexpr float kWidth = 16.0f;
  static constexpr float kHeight = 3.0f;

  FighterHpBar() = default;
  ~FighterHpBar();
  FighterHpBar(const FighterHpBar&) = delete;
  FighterHpBar& operator=(const FighterHpBar&) = delete;

  // The quad (red material, width x height), hidden; 0 when the engine refuses it.
  int Create(float width, float height);
  void Destroy();
  // 0 to 100 moves the right edge to percent x width / 100; other values are ignored.
  void SetPercent(int percent);
  // Changes the visibility only when the flag changes.
  void SetShown(int flag);
  // Centred on `centre`, upright, facing against the node's forward vector.
  void Place(const float* centre, QxNodeHandle facing);

  QxNodeHandle Node() const { return node_; }
  int Percent() const { return percent_; }
  int Shown() const { return shown_; }
  // The x of the quad's right edge as the mesh holds it.
  float RightEdge() const;

 private:
  QxNodeHandle node_ = 0;
  QxHandle material_ = 0;
  float width_ = 0.0f;
  float height_ = 0.0f;
  int percent_ = 100;
  int shown_ = 0;
};

}  // namespace game
