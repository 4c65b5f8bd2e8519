// The battle models' actions: what the heroes' battle figures and the slime can play, in the
// order their models hold them. Every demo creature has stand, walk and fight; the battle
// figures add their own moves after those (the heroes after the song, which plays the fight's
// frames). The creatures' builder poses each action's frames, the battle files' builder points
// the battle's actions at them.
#pragma once

namespace demo {

enum DemoHeroMotion : int {
  kHeroIdle,
  kHeroWalk,
  kHeroFight,
  kHeroSong,
  kHeroWalkBack,
  kHeroStepLeft,
  kHeroStepRight,
  kHeroWalkForwardLeft,
  kHeroWalkForwardRight,
  kHeroWalkBackLeft,
  kHeroWalkBackRight,
  kHeroDodgeLeft,
  kHeroDodgeRight,
  kHeroMarch,      // stepping on the spot: while the view turns him, and out of a stance
  kHeroShortStep,  // a step forward up to an enemy
  kHeroHurt,
  kHeroGuard,
  kHeroFall,
  kHeroGroundStrike,
  kHeroLunge,
  kHeroGrab,
  kHeroMiss,
  kHeroVictory,
  kHeroOverhead,
  kHeroStrikeRight,  // a thrust, then a spring to his right
  kHeroStrikeLeft,   // an overhead blow, then a spring to his left
  kHeroMotionCount
};

enum DemoSlimeMotion : int {
  kSlimeIdle,
  kSlimeWalk,
  kSlimeFight,
  kSlimeFall,  // onto its back
  kSlimeFallLeft,
  kSlimeFallRight,
  kSlimeRise,  // from its back
  kSlimeRiseLeft,
  kSlimeRiseRight,
  kSlimeCreep,
  kSlimeRush,
  kSlimeCreepLeft,
  kSlimeCreepRight,
  kSlimeBack,
  kSlimeBackLeft,
  kSlimeBackRight,
  kSlimeFlinch,
  kSlimeStepLeft,
  kSlimeStepRight,
  kSlimeGuard,
  kSlimeStunned,
  kSlimeShake,
  kSlimeMotionCount
};

// The heroes' battle figures' scale, the first hero's and the second's (their field figures are
// 1 and 0.9): sized for the battle's cameras (demo_creatures.cpp).
inline constexpr float kDemoBattleHeroScale = 0.55f;
inline constexpr float kDemoSecondHeroBattleScale = 0.9f * kDemoBattleHeroScale;

// The first and last model frame of an action.
struct DemoMotionFrames {
  int first = 0;
  int last = 0;
};

DemoMotionFrames DemoHeroMotionFrames(DemoHeroMotion motion);
DemoMotionFrames DemoSlimeMotionFrames(DemoSlimeMotion motion);

}  // namespace demo
