// The full-screen fade of the field scene: a black 640 x 480 cover whose opacity runs from
// 1 to 0 (direction != 0) or from 0 to 1 (direction 0) over its ticks. A held fade stays when
// its ticks are spent (a fade out stays covered) until its owner replaces or drops it. On the
// software path, whose translucency is a checkerboard, the cover shows the nearest of no
// cover, the checkerboard and the whole cover.
#pragma once

#include "engine/scene/qx_scene.h"

namespace game {

class SceneFade {
 public:
  static constexpr int kTicks = 30;

  SceneFade(int direction, int ticks, int hold);
  // Destroys the cover.
  ~SceneFade();
  SceneFade(const SceneFade&) = delete;
  SceneFade& operator=(const SceneFade&) = delete;

  // One tick: 1 once a fade without hold has reached its end (its owner then deletes it),
  // else 0.
  int Step();

  float Opacity() const { return opacity_; }
  QxNodeHandle Cover() const { return cover_; }

 private:
  void ApplyOpacity();

  int ticksLeft_;
  float opacity_;
  float step_;
  int direction_;
  int hold_;
  QxNodeHandle cover_ = 0;
};

}  // namespace game
