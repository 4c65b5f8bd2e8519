// The game's modes and the two timer callbacks that drive the game object: the mode step in
// slot 0 (armed when a stage is set up) and the frame in slot 1 (armed by the game object).
#pragma once

#include <functional>

namespace game {

enum GameMode : int {
  kModeApproachNpc = -2,
  kModeField = 0,
  kModeBattle = 1,
  kModeMiniGame = 2,
  kModeCutScene = 3,
  kModeTalk = 4,
  kModeScreen = 5,
  kModeQuit = 6,
  kModeEnding = 7,
  kModeGameOver = 8,
  kModeAreaTransition = 9,
  kModeWorldMap = 10,
  kModeEvents = 13,
  kModeLookEntering = 14,
  kModeLook = 15,
  kModeLookLeaving = 16,
};

constexpr int kModeStepSlot = 0;
constexpr float kModeStepRate = 30.0f;

// The blocking transition's loop, paced at 30 steps per second on the engine's counter (no
// waiting once the counter stands still): draws the sprites, steps, and unless the step
// answered negative (-2: the end) draws and presents; at most two seconds of steps. The steps run.
int RunTransitionSteps(const std::function<int()>& step, const std::function<void()>& draw);

// The game object's OnFrame; nothing without a game object.
void GameFrameCallback(int frames);
// The game object's Step; nothing without a game object.
void GameModeStepCallback(int frames);

}  // namespace game
