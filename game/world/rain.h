// Rain: up to 450 streaks falling in a square around a spawn centre ahead of the camera.
// Drop 0 is the hidden template streak; the others are instances of it.
#pragma once

#include <array>
#include <vector>

#include "engine/core/qx_core.h"

namespace game {

class CQRain {
 public:
  static constexpr int kMaxDrops = 450;

  // No drops, not active; falling along (1, 0, 2) at 6 units a step.
  CQRain();
  virtual ~CQRain();
  CQRain(const CQRain&) = delete;
  CQRain& operator=(const CQRain&) = delete;

  // The fall step becomes the direction scaled to length 6.
  void SetFallDirection(const float* direction);
  // On: makes the template when there is none and starts the rain (growing again if it was
  // stopping). Off: a running rain starts stopping, losing drops until only the template is
  // left, when it stops running.
  void SetActive(bool on);
  // Makes the template streak once; with an eye, also Follow.
  void Create(const float* eye, const float* viewDirection);
  // Moves the spawn centre ahead of the eye and turns the streak's width across the view.
  void Follow(const float* eye, const float* viewDirection);
  // One step: drops fall or respawn around the centre at its height, then one drop may be
  // added (running) or removed (stopping). Nothing while not running.
  void Tick(float floorHeight);

  bool IsActive() const { return active_; }
  bool IsStopping() const { return stopping_; }
  int DropCount() const { return static_cast<int>(drops_.size()); }
  QxHandle DropNode(int index) const { return drops_[static_cast<std::size_t>(index)].node; }
  const std::array<float, 3>& DropPosition(int index) const { return drops_[static_cast<std::size_t>(index)].position; }
  const std::array<float, 3>& SpawnCentre() const { return centre_; }

 private:
  struct Drop {
    QxHandle node = 0;
    std::array<float, 3> position{};
  };

  void Respawn(Drop& drop);
  void ShapeTemplate(const float* viewDirection);

  std::vector<Drop> drops_;
  std::array<float, 3> centre_{};
  std::array<float, 3> step_{};
  bool stopping_ = false;
  bool active_ = false;
};

}  // namespace game
