// The hero control states: while the player fights they turn the key sequences of the
// library's key input into the hero's moves, tick the fighters, mark and aim at enemies, and
// run the heroes' special attacks as numbered phases (the battle's state code), setting the
// battle camera, the slow-motion divisors, the after-image trail and the display on the way.
// One state per hero, both sharing the master state's operations.
#pragma once

#include <array>
#include <vector>

#include "game/battle/battle_phases.h"

namespace game {

class CFEnemy;
class CFMaster;

class CMasterState : public CGBSState {
 public:
  // Phases.
  static constexpr int kEnter = 0;
  static constexpr int kMenu = 121;
  static constexpr int kNormal = 201;
  static constexpr int kLungeStance = 211;
  static constexpr int kGrabStance = 221;
  static constexpr int kSecondNormal = 231;
  static constexpr int kRunning = 235;
  static constexpr int kHeld = 240;
  static constexpr int kSpecialStance = 242;
  static constexpr int kSongMarking = 261;
  static constexpr int kShotPlaying = 280;
  static constexpr int kStrikeStart = 410;
  static constexpr int kStrikePlaying = 420;
  static constexpr int kStrikeEnd = 430;
  static constexpr int kStanceReturn = 622;
  static constexpr int kSongPlaying = 650;
  static constexpr int kAimStep = 801;
  static constexpr int kAimChoose = 802;
  static constexpr int kAimFire = 803;
  static constexpr int kAimCancel = 804;
  static constexpr int kGroundStrike = 820;
  static constexpr int kLungeEnd = 841;
  static constexpr int kGrabEnd = 851;
  static constexpr int kRunStart = 880;
  static constexpr int kRunEnd = 881;
  static constexpr int kRunBack = 882;
  static constexpr int kSongStart = 885;
  static constexpr int kSongEnd = 888;
  static constexpr int kSpecialEnd = 889;
  static constexpr int kSongFire = 890;
  // Input events.
  static constexpr int kEventLeftButton = 16;
  static constexpr int kEventRightButton = 18;
  static constexpr int kEventMouseMove = 20;
  static constexpr int kEventCursorMove = 21;
  static constexpr int kEventKey = 22;
  static constexpr int kEscapeKey = 27;
  // Command buttons of the display; a button's click carries this word.
  static constexpr int kCommandItem = 131272;
  static constexpr int kCommandGrab = 131273;
  static constexpr int kCommandLunge = 131274;
  static constexpr int kCommandGroundStrike = 131275;
  static constexpr int kCommandRun = 131276;
  static constexpr int kCommandSong = 131277;
  static constexpr int kButtonWord = 0xFFFF;

  // A right click while the hero is held up (his timers run after a blow or a blow of his own,
  // he finishes a blow taken in a stance, or his control is taken over and not yet set up)
  // waits until he is free again: the step that frees him gives it to OnRightButton, and until
  // then the mouse does not turn the view. It waits no longer than the fight: the fight decided
  // or the battle ended drops it.
  int OnMessage(CBattleSys* battle, int type, int a, int b) override;
  // After the hero took a hit: 1 hurt, 2 defended, -1 knocked down.
  virtual int OnHurt(CBattleSys* battle, int kind) = 0;
  virtual int MarkTargets(CBattleSys*) { return 0; }
  virtual int ResetControl(CBattleSys* battle) = 0;
  // Escape ends the battle lost.
  virtual int OnKey(CBattleSys* battle, int a, int b);
  virtual int OnMouseMove(CBattleSys* battle, int x, int y);
  virtual int OnLeftButton(CBattleSys* battle, int a, int b) = 0;
  virtual int OnRightButton(CBattleSys* battle, int a, int b) = 0;
  virtual int OnCommand(CBattleSys* battle, int id, int b) = 0;

  // Forgets the targets and a right click waiting of both heroes, and the song (the battle
  // ends).
  static void ForgetTargets();
  // The gauge drain: a positive rate starts one of gauge / rate steps; 0 takes one step,
  // setting the gauge to steps x rate. 0 once the gauge is empty, else 1.
  static int DrainGauge(CFMaster* hero, float rate);
  // The key sequence read this step turned into the hero's move (phases 200-250 only).
  static void ReadKeys(CBattleSys* battle, int ticks);
  // The command of an action code for the hero now: a single press takes the word's high half
  // when no enemy is near (or in the run), else its low half; a double press the whole word.
  static int CommandOf(CBattleSys* battle, int actionCode);
  // The enemy whose model is under the screen centre, or null (always while the death camera
  // has the view).
  static CFEnemy* PickedAtCentre(CBattleSys* battle);
  // Highlighted enemies are the ones a hero may aim at (the model's fade kind 3).
  static bool IsHighlighted(const CFEnemy& enemy);
  static void Highlight(CFEnemy& enemy, bool on);
  // The frame divisors of the enemies and the hero and the battle's logic divisor.
  static void SetSpeeds(CBattleSys* battle, int enemies, int hero, int logic);
  // A divisor given again while it holds would restart the creature's fractional frame, and a
  // slow motion that follows the key frames sets one every step: only changes are passed on.
  static void ChangeHeroDivisor(CBattleSys* battle, int divisor);
  static void ChangeEnemyDivisors(CBattleSys* battle, int divisor);
  // The after-image follows the hero with the interval and lifetime given.
  static void TrailHero(CBattleSys* battle, int interval, int lifetime);
  // The trail's images and its source gone.
  static void ClearTrail();

  std::vector<CFEnemy*> marked;  // the targets marked for a shot or a song

 protected:
  // The start of every step: outcome test, keys, fighters, party status, highlights, the aim
  // markers picked at the screen centre when asked, the battle camera.
  void CommonStep(CBattleSys* battle, int ticks, bool aimMarkersByPick);
  // The command panel opened (phases 201, 231) or closed (121).
  void ToggleMenu(CBattleSys* battle);
  // Buttons hidden and play resumed after a command button.
  void CloseMenuForCommand(CBattleSys* battle, bool orbitCamera);
  void BeginGroundStrike(CBattleSys* battle);
  // Phase 820: the threat reaches every enemy once the strike has played.
  void StepGroundStrike(CBattleSys* battle);
  // Phase 0 of both heroes.
  void Enter(CBattleSys* battle);
  // Stops the disc and the battle music, plays the song, slows everything down.
  void StartSong(CBattleSys* battle);

  static bool songFlag_;

 private:
  static bool HeroHeldUp(const CBattleSys* battle);

  void PushApart(CBattleSys* battle);
  void TickFighters(CBattleSys* battle, int ticks);
  void ShowAimMarkers(CBattleSys* battle);

  bool rightButtonWaits_ = false;
};

// The first hero's state.
class CMVunState : public CMasterState {
 public:
  static CMVunState* Instance();

  int Step(CBattleSys* battle, int ticks) override;
  int OnMessage(CBattleSys* battle, int type, int a, int b) override;
  int OnHurt(CBattleSys* battle, int kind) override;
  int MarkTargets(CBattleSys* battle) override;
  int ResetControl(CBattleSys* battle) override;
  int OnLeftButton(CBattleSys* battle, int a, int b) override;
  int OnRightButton(CBattleSys* battle, int a, int b) override;
  int OnCommand(CBattleSys* battle, int id, int b) override;

  int sideStep = 0;  // -1 finished, 0-4 stepping aside while aiming

 private:
  void BeginShot(CBattleSys* battle);
  void SideStep(CBattleSys* battle, int ticks, float direction);
  void StepAim(CBattleSys* battle, int ticks);
  void ShowShotCircles(CBattleSys* battle);
  void ChooseCircle(CBattleSys* battle, int index);
  void FireShot(CBattleSys* battle);
  void StepShot(CBattleSys* battle, int ticks);
  // Lunge or grab at the highlighted enemy under the screen centre.
  void Close(CBattleSys* battle, bool grab);
  void StepCloseEnd(CBattleSys* battle, int stance);
  // Track 9 from where the orbit camera stands.
  void WidenCamera(CBattleSys* battle);
  void BeginRun(CBattleSys* battle);
  void StepRun(CBattleSys* battle, int ticks);
  void BeginSong(CBattleSys* battle);
  void MarkForSong(CBattleSys* battle);
  void FireSong(CBattleSys* battle);
  void StepSong(CBattleSys* battle, int ticks);
  void StepSongEnd(CBattleSys* battle);
};

// The second hero's state.
class CMRykState : public CMasterState {
 public:
  static CMRykState* Instance();

  int Step(CBattleSys* battle, int ticks) override;
  int OnHurt(CBattleSys* battle, int kind) override;
  int ResetControl(CBattleSys* battle) override;
  // Escape, then 32 and 49 start a strike.
  int OnKey(CBattleSys* battle, int a, int b) override;
  int OnLeftButton(CBattleSys* battle, int a, int b) override;
  int OnRightButton(CBattleSys* battle, int a, int b) override;
  int OnCommand(CBattleSys* battle, int id, int b) override;

 private:
  // HP bars and highlights for the enemies the hero faces.
  void ApplyFacingRule(CBattleSys* battle);
  void RandomStrike(CBattleSys* battle);
  // The nearest enemy in front within reach receives the request.
  void HitFacedEnemy(CBattleSys* battle, float reach, int request);
  void RandomSpecial(CBattleSys* battle);
  // 0 once the special's move has played, else 1.
  int StepSpecialHits(CBattleSys* battle);
  void EndSpecial(CBattleSys* battle);
};

}  // namespace game
