// The special behaviour of a few scenes: scene 14 runs an NPC away from the player along
// waypoints, and scenes 24, 46 and 125 start an event by themselves some time after a gate
// event ran once, unless the target event has run. Installed after every load, removed before
// every unload; the game object owns the one SceneSpecials and calls its field step and pause.
#pragma once

#include <memory>

#include "game/data/auto_timer_set.h"
#include "game/world/waypoint_mover.h"

namespace game {

class SceneSpecials {
 public:
  static constexpr int kMoverScene = 14;
  static constexpr int kMoverActorId = 251;
  static constexpr int kMoverArrivedState = 2;

  struct Countdown {
    int scene;
    int gateEvent;
    int targetEvent;
    int ticks;
  };
  // The countdown of a scene, or null.
  static const Countdown* CountdownFor(int scene);

  // What the loaded scene runs in its field steps and pauses.
  enum class Behaviour { kNone, kMover, kCountdown };

  // The scene-14 mover, already started on the scene's actor, runs in the field steps.
  void InstallMover() { behaviour = Behaviour::kMover; }
  // The countdown's AUTO timer is armed with the ticks left of the countdown.
  void InstallCountdown(const Countdown& countdown);
  // Leaving a scene: a countdown scene's timers go, the elapsed count is cleared, the mover has
  // arrived nowhere and nothing runs until the next scene installs its behaviour.
  void Leave(int scene);
  // The field step stops (game over); the installed state is kept.
  void StopFieldSteps() { behaviour = Behaviour::kNone; }

  // Every field step: the mover walks (until halted), or the countdown counts the frames and
  // fires its timer when it runs out.
  void OnFieldStep(int frames);
  // A menu opened (1) or closed (0): the mover's wait or the countdown's timer pauses or
  // resumes.
  void OnPause(int paused);

  // The scene-14 mover: whether it has arrived, and halting it.
  bool MoverArrived() const { return moverActive && !moverHalted && moverState == kMoverArrivedState; }
  void HaltMover();

  Behaviour behaviour = Behaviour::kNone;
  std::unique_ptr<CAutoTimerSet> timers;
  int elapsed = 0;  // ticks counted toward the countdown; saved with the game
  WaypointActorMover mover;
  bool moverActive = false;
  bool moverHalted = false;
  int moverState = 0;
  int moverPolls = 0;
};

}  // namespace game
