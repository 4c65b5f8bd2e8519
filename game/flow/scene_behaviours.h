// The special behaviour of a few scenes: scene 14 runs an NPC away from the player along
// waypoints, and scenes 24, 46 and 125 start an event by themselves some time after a gate
// event ran once, unless the target event has run. Installed after every load, removed before
// every unload.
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

  // The scene-14 mover: whether it has arrived, and halting it.
  bool MoverArrived() const { return moverActive && !moverHalted && moverState == kMoverArrivedState; }
  void HaltMover();

  std::unique_ptr<CAutoTimerSet> timers;
  int elapsed = 0;  // ticks counted toward the countdown; saved with the game
  WaypointActorMover mover;
  bool moverActive = false;
  bool moverHalted = false;
  int moverState = 0;
  int moverPolls = 0;
};

}  // namespace game
