// Leaves falling in a scene's "LEAF_FALL" area: an animated scene object is the template (its
// mesh the leaf, its key-framed animation the path of one fall); instances are released one
// per 30 ticks, each replaying the path from a random point of the area with a random turn.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/qx_core.h"
#include "game/world/scene_records.h"

namespace game {

class CHFallLeaves {
 public:
  struct Leaf {
    QxHandle node = 0;  // an instance of the template, hidden until released
    int time = 0;       // ticks into the path
    bool active = false;
    std::array<float, 12> placement{};  // spawn turn (3x3) and position
  };

  // Ticks between two releases.
  static constexpr int kReleaseTicks = 30;
  // The most leaves one area may ask for.
  static constexpr int kMaxLeaves = 512;

  // Keeps the animation and makes the template, a hidden copy of the node; not initialised.
  CHFallLeaves(const SceneAnimation& animation, QxHandle objectNode);
  // Destroys the instances and the template.
  virtual ~CHFallLeaves();
  CHFallLeaves(const CHFallLeaves&) = delete;
  CHFallLeaves& operator=(const CHFallLeaves&) = delete;

  // Takes the region (corners at its top, height = top - bottom) and makes n hidden leaves
  // (at most kMaxLeaves); the effect then runs.
  void Init(const QuadRegion& region, int n);
  // -1 before Init, 0 while paused, else 1 after a step: one release when due, every active
  // leaf stepped, the timers advanced.
  int Update(int ticks);
  void SetPaused(bool paused) { paused_ = paused; }

  const std::vector<Leaf>& Leaves() const { return leaves_; }
  int SpawnedCount() const { return spawned_; }
  int TotalTicks() const { return total_; }
  QxHandle Template() const { return template_; }

 private:
  void DrawPlacement(Leaf& leaf) const;
  void StepLeaf(Leaf& leaf, int ticks);
  int PathEnd() const;

  std::vector<Leaf> leaves_;
  int count_ = 0;
  std::array<std::array<float, 2>, 4> corners_{};
  float top_ = 0.0f;
  float height_ = 0.0f;
  bool initialised_ = false;
  bool paused_ = true;
  int timer_ = 0;
  int total_ = 0;
  int spawned_ = 0;
  const SceneAnimation& animation_;
  QxHandle template_ = 0;
};

}  // namespace game
