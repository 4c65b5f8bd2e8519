// The battle's own engine camera and the three ways of driving it: the mouse-driven orbit
// around the hero (which also turns the hero), scripted tracks around a sphere, and key-framed
// controller paths. It also looks at a dying enemy and can ride along with the hero. Whatever
// places its eye, a fighter standing between the eye and the fighter the shot is of turns
// see-through while it stands there.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/qx_scene.h"
#include "library/latcamera.h"

namespace game {

class CBattleSys;
class CFightingMan;

class CBattleCamera {
 public:
  enum Mode { kNone = 0, kOrbit = 1, kTrack = 2, kController = 3 };
  // The mouse box the orbit keeps the pointer in, and where it puts it back.
  static constexpr int kWarpLeft = 220;
  static constexpr int kWarpRight = 420;
  static constexpr int kWarpTop = 140;
  static constexpr int kWarpBottom = 440;
  static constexpr int kCentreX = 320;
  static constexpr int kCentreY = 240;
  static constexpr int kControllerShot = 101;
  // How far the orbit's pitch may go from its level start: below it (the eye raised, looking
  // down) and above it.
  static constexpr float kPitchBelowLevel = 1.0f;
  static constexpr float kPitchAboveLevel = 0.6f;
  // The tracks of the opening's shot of the first enemy and of the first hero's aim.
  static constexpr int kEnemyShotTrack = 2;
  static constexpr int kAimTrack = 4;
  static constexpr int kAimBackTrack = 5;
  static constexpr const char* kControllerFile = ".\\Creature\\battle\\camcon.cc";

  // Created on first use (the engine camera with it); the destructor destroys the engine camera.
  static CBattleCamera* Instance();
  // Deletes it; 1 (0 when none existed).
  static int Release();

  // Registers the tracks, then loads the controller file.
  void Setup();
  // Registers the track table.
  void AddTracks();
  // The track table in registration order: 2, 1, 3, 7, 8 (twice), 4, 5, 9, 10.
  static std::vector<::vkt::CAMERATRACKDESC> TrackTable();
  int LoadControllers(const std::string& path);
  // Makes the engine camera the viewport camera.
  void Activate();
  // Orbit around the hero with the facing direction; the pointer goes to the screen centre.
  ::vkt::CLCTCamera& InitOrbit(const float* direction);
  // One frame by mode. Orbit: the camera and hero matrices from the orbit camera, then the
  // pointer check (its y inside the box, else 0 and the pointer put back); while the death
  // camera follows a creature it keeps the view and the orbit waits. Frame -1 forces.
  int Update(CBattleSys* battle, int frame);
  // Non-zero while a track or a controller plays.
  int IsPlaying() const;

  // ---- What stands between the eye and what the shot is of ----
  // The fighter the current shot is of: the dying enemy the death camera follows, the target
  // of the first hero's aim (its two tracks), the first enemy in the opening's shot of it,
  // otherwise the hero; null without one.
  const CFightingMan* ShotSubject(const CBattleSys& battle) const;
  // Each other fighter whose body stands between the eye and the middle of the subject's body
  // turns see-through while it stands there, once it has stood there, or out of the way, for
  // kSeeThroughHoldTicks (`ticks` passed since the last call), or at once when the subject has
  // just changed; only while the player's see-through switch is on. A fighter out of the fight, or fading in or out of it, is left to
  // its own opacity.
  void ClearSightToSubject(const CBattleSys& battle, int ticks);
  static constexpr int kSeeThroughHoldTicks = 10;
  // The battle's end: its fighters go, and the next battle's first sight check is a new line.
  void ForgetSightSubject() { sightSubject_ = nullptr; }

  // ---- The death camera: look from a point at a dying creature and follow it ----
  // Places the camera at eye looking at target.
  void LookAt(const float* eye, const float* target);
  // Follows the node: each tick the look-at point moves 1/lag of the way toward the node's
  // position raised by height, and the camera turns to it from where it stands. Until
  // ResetFollow the orbit leaves the view to it.
  void Follow(QxNodeHandle node, float lag, float height);
  // One death-camera step for the ticks; nothing while no node is followed.
  void DeathStep(int ticks);
  // Stops following.
  void ResetFollow();
  QxNodeHandle Followed() const { return followed_; }

  // ---- Riding along with the hero ----
  // Keeps the camera's placement relative to the node from now on (through the inverse of the
  // node's world matrix); applied at each Update until detached, which the battle's end does.
  void AttachTo(QxNodeHandle node);
  void Detach();
  QxNodeHandle AttachedTo() const { return attached_; }

  QxNodeHandle engineCamera = 0;
  std::unique_ptr<::vkt::CCameraTrack> track;
  std::unique_ptr<::vkt::CLCTCamera> orbit;
  std::unique_ptr<::vkt::CCameraController> controller;
  int mode = kNone;
  std::array<float, 12> baseMatrix{};  // multiplied onto every controller frame

  ~CBattleCamera();

 private:
  CBattleCamera();
  int UpdateOrbit(CBattleSys* battle, int frame);
  void ApplyAttachment();

  QxNodeHandle followed_ = 0;
  float followLag_ = 1.0f;
  float followHeight_ = 0.0f;
  std::array<float, 3> lookPoint_{};
  QxNodeHandle attached_ = 0;
  std::array<float, 16> relative_{};
  // The fighter the last sight check was made for (compared only): a shot of another subject
  // is a new line of sight, which what stands in it follows at once.
  const CFightingMan* sightSubject_ = nullptr;
};

}  // namespace game
