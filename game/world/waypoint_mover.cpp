/*
 * StepToward turns a node toward a target and walks it one step. WaypointWalker uses it to follow
 * a point list or a single GoTo target. WaypointActorMover drives one NPC actor: it stands at home
 * and, while the player is within 100 units and unseen, waits waitSeconds; then it runs at the
 * player. It goes back home when the player turns, and when it catches the player it lifts the
 * actor away, disables it and uses up one try. Start must come before Update, and the route only
 * moves when PollDone steps it.
 */
#include "game/world/waypoint_mover.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/qx_scene.h"
#include "game/flow/game_services.h"
#include "game/world/scene_world.h"

namespace game {

namespace {

// Degrees in one radian.
constexpr float kMoverDegreesPerRadian = 57.2958f;
constexpr float kMoverNearPlayer = 100.0f;
constexpr float kMoverReach = 8.0f;
constexpr float kMoverLift = 600.0f;
constexpr float kMoverDetour = -5.0f;
constexpr float kMoverSeenCosine = 0.17364818f;  // cos 80 degrees
// The wait is 5 seconds by default, which is 150 ticks at this rate.
constexpr int kMoverTicksPerSecond = 30;
// Reset loads these three points into the route.
constexpr std::array<std::array<float, 3>, 3> kMoverRoute{{{-434, -937, 0}, {-370, -720, 0}, {-392, -550, 0}}};

float MoverHorizontalDistance(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// The mover is stepped while the player walks the stage: the field is the mode it waits and
// runs in, and any other mode the game passes through stops the chase.
constexpr int kMoverFieldMode = 0;
bool MoverInFieldMode() { return CurrentGameMode() == kMoverFieldMode; }

// The horizontal part of v, normalised; zero when it has none.
std::array<float, 2> MoverFlatUnit(float x, float y) {
  const float length = std::hypot(x, y);
  return length > 0.0f ? std::array<float, 2>{x / length, y / length} : std::array<float, 2>{};
}

}  // namespace

int StepToward(QxHandle node, const float* position, const float* forward, const float* target, float step) {
  // Reached means both x and y are within one step, so the test is a square, not a circle: with
  // step 4, offsets of 3 and 3.9 count as reached.
  if (std::fabs(position[0] - target[0]) <= step && std::fabs(position[1] - target[1]) <= step) return 1;
  // Facing angle minus target bearing, in degrees: forward along +x (0) with the target along +y
  // (90) gives -90.
  const float heading = std::atan2(forward[1], forward[0]) * kMoverDegreesPerRadian -
                        std::atan2(target[1] - position[1], target[0] - position[0]) * kMoverDegreesPerRadian;
  QxNodeRotate(node, 5, heading, 1);
  // The result is 3 when the walk reports kQxMoveDone and 2 otherwise.
  return QxNodeWalkForward(node, step, 1, 0.0f, 0, 0) == kQxMoveDone ? 3 : 2;
}

void WaypointWalker::Reset() {
  points_.fill({});
  count_ = 0;
  index_ = 0;
  goToActive_ = false;
  goToDone_ = false;
}

void WaypointWalker::AddPoint(const float* point) {
  // Points past kMaxPoints are dropped without notice.
  if (count_ >= kMaxPoints) return;
  std::copy(point, point + 3, points_[static_cast<std::size_t>(count_++)].position.begin());
}

void WaypointWalker::GoTo(const float* target) {
  std::copy(target, target + 3, goTo_.begin());
  goToActive_ = true;
  goToDone_ = false;
}

// Reading clears the flag, so each arrival at a GoTo target is reported once.
bool WaypointWalker::TakeGoToReached() { return std::exchange(goToDone_, false); }

int WaypointWalker::Step() {
  if (!node_) return -1;
  // With no GoTo and the route used up, it returns 1 without moving.
  if (!goToActive_ && index_ >= count_) return 1;
  float position[3], forward[3];
  QxNodeGetWorldFrame(node_, position, forward, nullptr);
  // A GoTo target takes priority over the route's points.
  const float* target = goToActive_ ? goTo_.data() : points_[static_cast<std::size_t>(index_)].position.data();
  switch (StepToward(node_, position, forward, target, kStep)) {
    case 1:
      if (goToActive_) {
        goToActive_ = false;
        goToDone_ = true;
        return 1;
      }
      // Arriving moves on to the next point, and only the last point returns 1.
      return ++index_ >= count_ ? 1 : -1;
    case 2:
      // When the walk did not finish, the node is sidestepped by kMoverDetour and the step reports
      // still going.
      QxNodeWalkSideways(node_, kMoverDetour, 1, 0.0f, 0, 0);
      return -1;
    case 3:
      return 2;
    default:
      return -1;
  }
}

WaypointActorMover::WaypointActorMover() { Reset(); }

// Reset leaves tries_, timer_, outcome_ and the node handles as they were.
void WaypointActorMover::Reset() {
  state_ = 0;
  result_ = 0;
  running_ = false;
  waitSeconds_ = 5;
  armed_ = false;
  route_.Reset();
  for (const auto& point : kMoverRoute) route_.AddPoint(point.data());
  caught_ = false;
  movedAway_ = false;
}

void WaypointActorMover::Start(SceneWorld& world, QxHandle actorNode, QxHandle playerNode, QxHandle terrain,
                               int actorIndex) {
  world_ = &world;
  actorNode_ = actorNode;
  playerNode_ = playerNode;
  terrain_ = terrain;
  actorIndex_ = actorIndex;
  for (WaypointWalker* walker : {&route_, &spare_}) {
    walker->SetTerrain(terrain);
    walker->SetNode(actorNode);
  }
  // Start captures home and its matrix, which Halt and the return home put back later.
  home_ = WorldPosition(actorNode);
  QxNodeGetMatrix(actorNode, homeMatrix_.data(), 1);
}

int WaypointActorMover::PollDone() {
  if (state_ == 1) return 1;
  route_.Step();
  return -1;
}

void WaypointActorMover::Pause(bool paused) {
  // Pausing an already paused timer, or resuming a running one, does nothing.
  if (paused == timer_.IsPaused()) return;
  if (paused)
    timer_.Pause();
  else
    timer_.Resume();
}

void WaypointActorMover::Halt() {
  if (actorNode_) QxNodeSetMatrix(actorNode_, homeMatrix_.data(), 0);
  SetActorAction(kNpcActionStand, 1);
}

std::array<float, 3> WaypointActorMover::WorldPosition(QxHandle node) const {
  std::array<float, 3> position{};
  QxNodeGetWorldFrame(node, position.data(), nullptr, nullptr);
  return position;
}

// The distance is horizontal only, so height differences do not count.
float WaypointActorMover::DistanceToPlayer() const {
  return MoverHorizontalDistance(WorldPosition(actorNode_).data(), WorldPosition(playerNode_).data());
}

void WaypointActorMover::SetActorAction(int action, int mode) const {
  // An actor index out of range makes the call do nothing.
  if (world_ && actorIndex_ >= 0 && actorIndex_ < world_->ActorCount()) world_->Actor(actorIndex_).SetAction(action, mode);
}

// The result is 0 only when the actor faces the player and the player faces away, each within 80
// degrees. For example, an actor at the origin facing +x with the player at (10,0) facing +x gives
// both dots as 1, so the result is 0. Zero vectors give dots of 0 and so the result 1.
int WaypointActorMover::SeenTest() const {
  const std::array<float, 3> actor = WorldPosition(actorNode_), player = WorldPosition(playerNode_);
  float actorForward[3], playerForward[3];
  QxNodeGetWorldFrame(actorNode_, nullptr, actorForward, nullptr);
  QxNodeGetWorldFrame(playerNode_, nullptr, playerForward, nullptr);
  const auto p = MoverFlatUnit(player[0] - actor[0], player[1] - actor[1]);
  const auto f = MoverFlatUnit(actorForward[0], actorForward[1]);
  const auto g = MoverFlatUnit(playerForward[0], playerForward[1]);
  const bool actorFaces = f[0] * p[0] + f[1] * p[1] > kMoverSeenCosine;
  const bool playerFacesAway = g[0] * p[0] + g[1] * p[1] > kMoverSeenCosine;
  return actorFaces && playerFacesAway ? 0 : 1;
}

// point serves only for the distance check: mode 1 sets the GoTo to the player's current position,
// and any other mode sets it to home. The walking itself happens in PollDone.
int WaypointActorMover::MoveActorToward(const float* point, int mode) {
  if (MoverHorizontalDistance(WorldPosition(actorNode_).data(), point) > kMoverReach) {
    if (mode == 1) {
      SetActorAction(kNpcActionWalk, 1);
      route_.GoTo(WorldPosition(playerNode_).data());
    } else {
      movedAway_ = true;
      route_.GoTo(home_.data());
    }
    if (route_.TakeGoToReached()) {
      SetActorAction(kNpcActionStand, 1);
      // Arriving at the GoTo makes the actor stand and turn half round.
      QxNodeRotate(actorNode_, 2, 180.0f, 1);
    }
    return 0;
  }
  // After moving away, the saved matrix is restored so the actor stands exactly as it did at
  // Start.
  if (movedAway_) {
    QxNodeSetMatrix(actorNode_, homeMatrix_.data(), 0);
    movedAway_ = false;
  }
  SetActorAction(kNpcActionStand, 1);
  return 1;
}

int WaypointActorMover::Update() {
  if (state_ == 1) return 0;
  // With missing nodes or no tries left, Update only repeats the last result.
  if (!playerNode_ || !actorNode_ || tries_ <= 0) return result_;
  // A player farther than 100 units leaves the timer and the state untouched.
  if (DistanceToPlayer() > kMoverNearPlayer) return result_;

  if (running_) {
    // Leaving the field mode ends the chase without sending the actor home.
    if (!MoverInFieldMode()) {
      timer_.Stop();
      running_ = armed_ = false;
      return result_;
    }
    if (SeenTest() == 1) {
      timer_.Stop();
      armed_ = running_ = false;
      // When the actor is seen, it is sent back home.
      if (MoveActorToward(home_.data(), 0) == 0) outcome_ = kOutcomeReturning;
      return result_;
    }
    if (MoveActorToward(WorldPosition(playerNode_).data(), 1) == 1) {
      caught_ = true;
      outcome_ = kOutcomeCaught;
      TriggerSceneEvent(kCaughtEvent);
      float lifted[12];
      QxNodeGetMatrix(actorNode_, lifted, 1);
      // Elements 9..11 hold the translation, so the actor ends up 600 units above home.
      lifted[9] = home_[0];
      lifted[10] = home_[1];
      lifted[11] = home_[2] + kMoverLift;
      QxNodeSetMatrix(actorNode_, lifted, 0);
      if (world_ && actorIndex_ >= 0 && actorIndex_ < world_->ActorCount()) {
        NpcActor& actor = world_->Actor(actorIndex_);
        actor.SetHeld();
        if (actor.Dummy()) world_->EnableNpcActor(actor.Dummy()->npcNumber, false);
      }
      spare_.Reset();
      state_ = 0;
      timer_.Stop();
      running_ = false;
      result_ = 0;
      // When tries_ reaches 0, the check at the top stops the mover from acting.
      --tries_;
      return 0;
    }
    return result_;
  }

  SetActorAction(kNpcActionWalk, 1);
  // Once the actor is home and SceneEventRunCount(0) is 1, the result becomes 1 and stays.
  if (MoveActorToward(home_.data(), 0) == 1) {
    outcome_ = kOutcomeHome;
    if (SceneEventRunCount(0) == 1) {
      result_ = 1;
      return 1;
    }
  }
  if (MoverInFieldMode() && SeenTest() == 0) {
    if (!armed_) {
      // The one-shot timer is armed once per unseen stretch; with 5 seconds it runs 150 ticks.
      timer_.Arm(static_cast<float>(waitSeconds_ * kMoverTicksPerSecond), CIntervalTimer::kOneShot);
      armed_ = true;
    }
    if (timer_.Poll(nullptr)) running_ = true;
  } else {
    // When the actor is seen, or the game is out of the field mode, the timer is disarmed, so the
    // wait starts over.
    timer_.Stop();
    armed_ = false;
  }
  return result_;
}

}  // namespace game
