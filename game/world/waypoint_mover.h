// An NPC of the current scene that runs from the player along fixed waypoints and can be
// caught: while the player is near and walks the field the actor waits, then runs; a catch
// fires a scene event and lifts the actor away, held and disabled. The game flow starts the
// mover for one actor, updates it each frame and polls it.
#pragma once

#include <array>

#include "engine/core/qx_core.h"
#include "game/components/tick_timer.h"

namespace game {

class SceneWorld;

// Walks a node over the terrain through up to 20 points, or toward one go-to target.
class WaypointWalker {
 public:
  static constexpr int kMaxPoints = 20;
  // The distance a step walks and within which a point counts as reached.
  static constexpr float kStep = 0.0005f;

  struct Point {
    std::array<float, 3> position{-1.0f, -1.0f, -1.0f};
    int flag = 0;
  };

  // Every point back to (-1, -1, -1), no points, no go-to target.
  void Reset();
  // Appends a point; nothing once there are 20.
  void AddPoint(const float* point);
  void SetNode(QxHandle node) { node_ = node; }
  void SetTerrain(QxHandle terrain) { terrain_ = terrain; }
  // Walks toward the target instead of the points until it is reached.
  void GoTo(const float* target);
  // Whether the go-to target was reached since the last call (the report is taken).
  bool TakeGoToReached();
  // One step toward the go-to target or the current point: 1 after the last point (or on
  // reaching the go-to target), 2 after a step taken, -1 otherwise (a refused step makes a
  // detour of 5 units sideways).
  int Step();

  int PointCount() const { return count_; }
  int CurrentIndex() const { return index_; }
  const Point& PointAt(int i) const { return points_[static_cast<std::size_t>(i)]; }
  bool GoToActive() const { return goToActive_; }

 private:
  std::array<Point, kMaxPoints> points_{};
  int count_ = 0;
  int index_ = 0;
  QxHandle node_ = 0;
  QxHandle terrain_ = 0;
  std::array<float, 3> goTo_{};
  bool goToActive_ = false;
  bool goToDone_ = false;
};

// Turns the node toward the target about the vertical and walks `step` along its forward
// axis on the ground: 1 when the target lies within the step in x and in y (nothing moves),
// 3 after a walk, 2 when the ground refused it.
int StepToward(QxHandle node, const float* position, const float* forward, const float* target, float step);

class WaypointActorMover {
 public:
  // Outcomes.
  static constexpr int kOutcomeHome = 0;
  static constexpr int kOutcomeReturning = 2;
  static constexpr int kOutcomeCaught = 3;
  static constexpr int kTries = 3;
  // The scene event a catch fires, after the scene's first event number.
  static constexpr int kCaughtEvent = 1049;

  WaypointActorMover();
  WaypointActorMover(const WaypointActorMover&) = delete;
  WaypointActorMover& operator=(const WaypointActorMover&) = delete;

  // Not running, not waiting, result 0, the route back to its three points.
  void Reset();
  // Takes the actor (its node and its index among the world's actors), the player's node
  // and the terrain; the actor's place now is its home.
  void Start(SceneWorld& world, QxHandle actorNode, QxHandle playerNode, QxHandle terrain, int actorIndex);
  // 1 once finished; otherwise steps the route walker and answers -1.
  int PollDone();
  // Puts the actor back at home, standing.
  void Halt();
  // The player's body was replaced: the mover measures from its new node.
  void SetPlayerNode(QxHandle playerNode) { playerNode_ = playerNode; }
  // The wait before the run stops counting while paused (a menu is open) and goes on after;
  // nothing when it already is as asked.
  void Pause(bool paused);
  bool IsPaused() const { return timer_.IsPaused(); }
  // The per-frame step; the result value (1 once event 0 of the scene ran exactly once and
  // the actor is home).
  int Update();

  bool IsRunning() const { return running_; }
  bool IsArmed() const { return armed_; }
  int Outcome() const { return outcome_; }
  int Tries() const { return tries_; }
  bool WasCaught() const { return caught_; }
  const WaypointWalker& Route() const { return route_; }

 private:
  // 0 when the actor faces the player and the player faces away from it (both within 80
  // degrees), else 1.
  int SeenTest() const;
  // Walks the actor toward the point: 0 while farther than 8, 1 when within.
  int MoveActorToward(const float* point, int mode);
  void SetActorAction(int action, int mode) const;
  std::array<float, 3> WorldPosition(QxHandle node) const;
  float DistanceToPlayer() const;

  int state_ = 0;
  CIntervalTimer timer_;
  SceneWorld* world_ = nullptr;
  QxHandle actorNode_ = 0;
  int actorIndex_ = -1;
  QxHandle playerNode_ = 0;
  std::array<float, 3> home_{};
  std::array<float, 12> homeMatrix_{};
  int outcome_ = kOutcomeHome;
  bool caught_ = false;
  int result_ = 0;
  int tries_ = kTries;
  bool running_ = false;
  int waitSeconds_ = 5;
  bool armed_ = false;
  bool movedAway_ = false;
  QxHandle terrain_ = 0;
  WaypointWalker route_;
  WaypointWalker spare_;
};

}  // namespace game
