/*
 * Runs the falling-leaves effect: hidden instances of a template node are released one at a time,
 * and each replays the scene animation's path from its own random spot and turn. Init fills the
 * region and the leaf pool and must come before Update, which returns -1 until Init has run. Each
 * Update releases at most one idle leaf once 30 ticks have gathered, then steps every active leaf.
 * A leaf that runs past the path's end either restarts with a new placement or hides and waits.
 */
#include "game/world/falling_leaves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/qx_scene.h"
#include "game/components/geometry.h"
#include "game/world/scene_animation_player.h"
#include "platform/random.h"

namespace game {

namespace {

// platform::rand divided by 32767, which gives 0 to 1 while rand stays within 0..32767.
float LeavesUnitRandom() { return static_cast<float>(platform::rand()) / 32767.0f; }

}  // namespace

CHFallLeaves::CHFallLeaves(const SceneAnimation& animation, QxHandle objectNode) : animation_(animation) {
  template_ = QxNodeCopy(objectNode);
  if (template_) QxNodeSetVisible(template_, 0);
}

CHFallLeaves::~CHFallLeaves() {
  for (const Leaf& leaf : leaves_)
    if (leaf.node) QxNodeDestroy(leaf.node);
  if (template_) QxNodeDestroy(template_);
}

void CHFallLeaves::Init(const QuadRegion& region, int n) {
  // region.corners is read as four x,y pairs, pair i at indices 2i and 2i+1.
  for (std::size_t i = 0; i < corners_.size(); ++i) corners_[i] = {region.corners[i * 2], region.corners[i * 2 + 1]};
  top_ = region.zMax;
  height_ = region.zMax - region.zMin;
  // Without a template no leaves are made; otherwise n is clamped to 0..kMaxLeaves, so n = 600
  // gives 512.
  count_ = template_ ? std::clamp(n, 0, kMaxLeaves) : 0;
  leaves_.assign(static_cast<std::size_t>(count_), {});
  for (Leaf& leaf : leaves_) {
    leaf.node = QxNodeInstance(template_);
    QxNodeSetVisible(leaf.node, 0);
  }
  initialised_ = true;
  paused_ = false;
}

void CHFallLeaves::DrawPlacement(Leaf& leaf) const {
  // A single random turn about the vertical, then a random point of the area.
  const float angle = static_cast<float>(platform::rand()) * 2.0f * std::numbers::pi_v<float> / 32768.0f;
  const float c = std::cos(angle), s = std::sin(angle);
  const float r1 = LeavesUnitRandom(), r2 = LeavesUnitRandom(), r3 = LeavesUnitRandom();
  const auto& [x0, y0] = corners_[0];
  const auto& [x2, y2] = corners_[2];
  const auto& [x3, y3] = corners_[3];
  // Corner 2 is the origin of a parallelogram spanned towards corners 0 and 3, and corner 1 is not
  // read. Take corner 2 at (0,0), corner 0 at (0,10) and corner 3 at (10,0); then r1 = 0.2 and r2
  // = 0.5 give (5, 2).
  leaf.placement = {c,
                    s,
                    0.0f,
                    -s,
                    c,
                    0.0f,
                    0.0f,
                    0.0f,
                    1.0f,
                    x2 + r1 * (x0 - x2) + r2 * (x3 - x2),
                    y2 + r1 * (y0 - y2) + r2 * (y3 - y2),
                    top_ - r3 * height_};
}

int CHFallLeaves::PathEnd() const {
  return animation_.positions.keys.empty() ? animation_.lastFrame : animation_.positions.last;
}

void CHFallLeaves::StepLeaf(Leaf& leaf, int ticks) {
  leaf.time += ticks;
  const int end = PathEnd();
  // Take firstFrame 0 and end 100: time 95 plus 10 ticks is 105, and a restart makes it 5. A
  // hidden leaf is parked at 100 and stays active, so it flips the coin again on each later step.
  if (leaf.time + animation_.firstFrame > end) {
    if (LeavesUnitRandom() < 0.5f) {
      leaf.time -= std::max(1, end - animation_.firstFrame);
      DrawPlacement(leaf);
      QxNodeSetVisible(leaf.node, 1);
    } else {
      QxNodeSetVisible(leaf.node, 0);
      leaf.time = end - animation_.firstFrame;
      return;
    }
  }

  // The path's transform, its translation taken relative to the first position key.
  const auto& positions = animation_.positions.keys;
  const std::array<float, 3> origin = positions.empty() ? std::array<float, 3>{} : positions.front().value;
  float path[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, origin[0], origin[1], origin[2]};
  SampleTransform(animation_, leaf.time, path);
  float matrix[12];
  Mat33Multiply(matrix, path, leaf.placement.data());
  // The path's offset from its first key is added to the spawn position, so each leaf falls from
  // its own point.
  for (int axis = 0; axis < 3; ++axis) matrix[9 + axis] = path[9 + axis] - origin[axis] + leaf.placement[9 + axis];
  QxNodeSetMatrix(leaf.node, matrix, 0);
}

int CHFallLeaves::Update(int ticks) {
  if (!initialised_) return -1;
  if (paused_) return 0;
  // timer_ is reset only by a release, so after the last release it just keeps counting.
  if (spawned_ < count_ && timer_ >= kReleaseTicks) {
    const auto idle = std::find_if(leaves_.begin(), leaves_.end(), [](const Leaf& leaf) { return !leaf.active; });
    if (idle != leaves_.end()) {
      idle->active = true;
      DrawPlacement(*idle);
      QxNodeSetVisible(idle->node, 1);
      QxNodeSetMatrix(idle->node, idle->placement.data(), 0);
      ++spawned_;
      timer_ = 0;
    }
  }
  for (Leaf& leaf : leaves_)
    if (leaf.active) StepLeaf(leaf, ticks);
  timer_ += ticks;
  total_ += ticks;
  return 1;
}

}  // namespace game
