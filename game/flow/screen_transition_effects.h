// The seven effects of the screen transition. Each loads its effect scene, makes a camera,
// puts the grabbed texture on every piece and moves the pieces for 31 steps.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/screen_transition.h"

namespace game {

class SceneFile;

// How one piece of a breaking effect flies: direction, speed, turning axis and step (degrees).
struct PieceMotion {
  std::array<float, 3> direction{};
  float speed = 0.0f;
  std::array<float, 3> axis{};
  float angularStep = 0.0f;
};

// The effect scene ("scenes\<name>") and its pieces: the nodes of its objects in table order.
class TransitionScene {
 public:
  explicit TransitionScene(const char* name);
  ~TransitionScene();
  TransitionScene(const TransitionScene&) = delete;
  TransitionScene& operator=(const TransitionScene&) = delete;

  int Count() const { return static_cast<int>(pieces_.size()); }
  QxHandle Piece(int i) const { return pieces_[static_cast<std::size_t>(i)]; }
  // The piece's box centre in its own frame, about which it turns.
  const std::array<float, 3>& Centre(int i) const { return centres_[static_cast<std::size_t>(i)]; }
  void Show(int on) const;

 private:
  std::unique_ptr<SceneFile> file_;
  std::vector<QxHandle> pieces_;
  std::vector<std::array<float, 3>> centres_;
};

// What every effect shares: the scene, the camera, the texture's material and the count.
class STransEffect : public STransBase {
 public:
  static constexpr int kSteps = 31;

  void Begin() override;
  int Step() override;
  QxHandle GetCamera() const override { return camera_; }
  ~STransEffect() override;

 protected:
  // lens: the camera's first values (1.33, 16.99 or 1.0, 28.0); material from the texture.
  STransEffect(const char* sceneName, float aspect, float lens, QxHandle material);
  // One step of the motion; count_ already holds the steps that remain after this one.
  virtual void Move() = 0;
  void GiveRandomMotions(float angularBase);
  // Moves piece i along its direction times its speed and turns it by its step.
  void Fly(int i);
  void Turn(int i, const std::array<float, 3>& axis, float degrees) const;

  TransitionScene scene_;
  QxHandle camera_ = 0;
  std::vector<PieceMotion> motions_;
  int count_ = -1;
};

// Makes the effect of type 0..6 over the texture's material; null for another type.
std::unique_ptr<STransEffect> MakeTransitionEffect(int type, QxHandle material);
// The sound of a type (0..6).
const char* TransitionSoundName(int type);

}  // namespace game
