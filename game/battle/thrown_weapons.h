// A thrown weapon: a weapon model flying straight from its start, faster every tick, until it
// touches the ground, reaches its target (the hero) or runs out of flight time. Movement is
// cut into steps of at most 3 units so that the tests do not skip thin targets.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/scene/qx_scene.h"
#include "game/battle/countdown_timer.h"
#include "game/battle/fighter_message.h"
#include "game/components/society.h"

namespace game {

class CBattleSys;
class CGrenholt;

class CXShot : public CGCBase {
 public:
  static constexpr int kFlightTicks = 1800;
  static constexpr int kFadeTicks = 30;
  static constexpr float kMaxSpeed = 60.0f;
  static constexpr float kMaxStep = 3.0f;
  // Faster shots leave an after-image trail.
  static constexpr float kTrailSpeed = 10.0f;

  explicit CXShot(std::string modelName);
  ~CXShot() override;

  // Loads the weapon model, joins the battle's society and takes the scene's ground node.
  void Load(CBattleSys* battle);
  // The same with the society and ground given.
  void Load(CSociety* society, QxNodeHandle ground);
  // Null arguments keep the stored vectors; places the weapon and builds its hit box.
  void SetPlacement(const float* position, const float* direction, const float* up);
  void SetSpeed(float speed, float acceleration);
  int Update(int ticks) override;

  bool HasHit() const { return hit_ != 0; }
  // Both timers have run out: the shot has faded after a drop.
  bool IsFinished() const { return flightTimer_.IsDone() && fadeTimer_.IsDone(); }
  // Stops the flight and fades the weapon out over 30 ticks.
  void Drop();
  // The hit handed to the hero: type 1, group 7; 1 the damage, 2 the side (1 when the shot
  // flies against the target's facing), 4 a random index 0-5.
  void MakeHitInfo(FighterMessage& message) const;
  void SetFrameDivisor(int divisor);
  void SetBoxVisible(int visible);

  // The node the shot hits (the hero's model), set when the battle takes the shot.
  QxNodeHandle targetNode = 0;
  // The damage the hit carries, set by the thrower.
  int damage = 0;

  CGrenholt* Weapon() const { return weapon_.get(); }
  QxNodeHandle HitBox() const { return hitBox_; }
  const std::array<float, 3>& Position() const { return position_; }
  const std::array<float, 3>& Direction() const { return direction_; }
  float Speed() const { return speed_; }
  int TrailOn() const { return afterImage_; }
  const CXPCountDownTimer& FlightTimer() const { return flightTimer_; }
  const CXPCountDownTimer& FadeTimer() const { return fadeTimer_; }

 private:
  void CreateHitBox();
  void UpdateHitBox();
  // The eight corners of the weapon node's box in its own frame.
  std::array<float, 24> WeaponBoxCorners() const;
  bool Dropped() const { return fadeTimer_.Running() != 0; }
  // The after-image trail follows the weapon (interval 4, lifetime 16).
  void StartTrail();
  void AdvanceTrail(int ticks);

  std::unique_ptr<CGrenholt> weapon_;
  std::array<float, 3> position_{};
  std::array<float, 3> direction_{};
  std::array<float, 3> up_{};
  float speed_ = 0.0f;
  float acceleration_ = 0.0f;
  CXPCountDownTimer fadeTimer_;
  CXPCountDownTimer flightTimer_;
  std::string modelName_;
  int boxVisible_ = 0;
  int afterImage_ = 0;
  int hit_ = 0;
  QxNodeHandle hitBox_ = 0;
  QxHandle boxMaterial_ = 0;
  QxHandle hitMaterial_ = 0;
  QxNodeHandle ground_ = 0;
};

}  // namespace game
