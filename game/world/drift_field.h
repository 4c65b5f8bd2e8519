// Drifting particles: small camera-facing quads that fall and blow about in a box around the
// camera, from the floor height up to a little above the view. A pool of five times the
// amount is moved each frame; the first `amount` particles in view are drawn.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/qx_core.h"

namespace game {

class DriftField {
 public:
  DriftField();
  ~DriftField();
  DriftField(const DriftField&) = delete;
  DriftField& operator=(const DriftField&) = delete;

  // Makes `amount` particles active in a pool of 5 x amount, each placed at random in the box,
  // and rebuilds the material and the mesh node (shown when the field is enabled).
  void SetAmount(int amount);
  // Wind direction (normalised) and strength.
  void SetWind(const float* direction, float strength);
  // Shows or hides the node and keeps the state.
  void Enable(bool on);
  // One frame: takes the camera of the current viewport, moves every particle by the real time
  // since the previous frame and writes the first `amount` particles in view into the mesh.
  void Render();
  // The bottom of the height band (the party leader's height).
  void SetFloorHeight(float height) { floor_ = height; }

  bool IsEnabled() const { return enabled_; }
  int Amount() const { return amount_; }
  int PoolSize() const { return static_cast<int>(particles_.size()); }
  int VisibleCount() const { return visible_; }
  int DrawnCount() const { return drawn_; }
  QxHandle Node() const { return node_; }

 private:
  struct Particle {
    std::array<float, 3> position{};
    std::array<float, 3> direction{};
    float age = 0.0f;
    float lifetime = 0.0f;
    float speed = 0.0f;
    bool visible = false;
  };

  void InitParticle(Particle& particle) const;
  void NewDownwardDirection(Particle& particle) const;
  void TakeCamera();
  void MoveParticle(Particle& particle);
  void RebuildNode();

  std::vector<Particle> particles_;
  int amount_ = 0;
  int visible_ = 0;
  int drawn_ = 0;
  float floor_ = 0.0f;
  float top_;
  std::array<float, 2> boxCentre_{};
  std::array<float, 3> windDirection_{};
  float windStrength_ = 0.0f;
  float frameSeconds_ = 0.0f;
  std::int64_t lastFrame_;
  std::array<float, 3> eye_{};
  std::array<float, 3> right_{1.0f, 0.0f, 0.0f};
  std::array<float, 3> up_{0.0f, 0.0f, 1.0f};
  std::array<float, 3> back_{0.0f, -1.0f, 0.0f};  // from the view towards the eye
  float coneCosine_ = 0.0f;
  QxHandle node_ = 0;  // owns the particles' material through its faces
  bool enabled_ = false;
};

}  // namespace game
