/*
 * Drives the battle's engine camera from one singleton. Update picks the mouse orbit, a registered
 * track or a controller path by `mode`, and then reapplies any attachment, so riding along wins
 * over whatever placed the eye. The track functions below are handed to the track object through
 * TrackTable. Each one gets the camera matrix, the frame number and a centre, radius, theta, phi
 * and turn: it sets them on frame 1 and steps them on later frames. While the death camera follows
 * a node, the orbit stands aside and DeathStep steers the eye through LookAt. ClearSightToSubject
 * works from wherever the eye ended up and fades the fighters that block the view of ShotSubject.
 */
#include "game/battle/battle_camera.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/qx_core.h"
#include "engine/core/qx_unloadable.h"
#include "engine/math/qx_math.h"
#include "engine/render/qx_render.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_system.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/hero_move_control.h"
#include "game/components/geometry.h"
#include "game/components/see_through.h"
#include "game/effects/player_hero.h"
#include "library/matrix.h"

namespace game {
namespace {

// Filled lazily by Instance and emptied by Release; resetting it runs the destructor, which
// destroys the engine camera.
std::unique_ptr<CBattleCamera> g_battleCameraInstance;

// A quarter turn in radians (π/2), the base that the track angles below are offset from.
constexpr float kTrackQuarter = 1.5707963f;  // g of the track table

// Tracks 4, 5 and 10 start at the camera's own eye, looking along its view axis.
void StartTrackAtEye(const float* m, float* centre, float* theta, float* phi, float* turn) {
  // In the 16-float matrix, elements 12 to 14 hold the eye position and 8 to 10 its third axis.
  // The angles come from that axis negated, so the track starts looking the way the camera already
  // looks. The clamp keeps rounding from pushing the value past ±1, where acos gives NaN.
  centre[0] = m[12];
  centre[1] = m[13];
  centre[2] = m[14];
  *theta = std::atan2(-m[9], -m[8]);
  *phi = std::acos(std::clamp(-m[10], -1.0f, 1.0f));
  *turn = 0.0f;
}

// Slides the centre along the matrix's third axis by `step` per call; a negative step moves it the
// other way, so CameraTrackAlongView<-8> moves 8 units along the negated axis each frame.
void MoveTrackCentre(const float* m, float* centre, float step) {
  for (int i = 0; i < 3; ++i) centre[i] += step * m[8 + i];
}

// Frame 1 puts the eye 400 away. Frames 2 to 49 close in by 8 − 0.02·frame, for example 7.96 on
// frame 2, for as long as the radius is still above 80. The last step can therefore leave it
// somewhat under 80; later frames hold still.
int CameraTrack1(float*, int frame, float*, float* radius, float* theta, float* phi, float* turn) {
  if (frame == 1) {
    *radius = 400.0f;
    *theta = 3.0f * kTrackQuarter + 0.5f;
    *phi = kTrackQuarter + 0.1f;
    *turn = 0.0f;
  } else if (frame < 50 && *radius > 80.0f) {
    *radius -= 8.0f - 0.02f * static_cast<float>(frame);
  }
  return 1;
}

// Closes in from 600 over frames 2 to 49 while tilting phi a little each frame, then holds for
// frames 50 to 55. Over frames 56 to 75 it swings theta by −0.02 a frame and eases the turn from
// −0.19 on frame 56 to 0 on frame 75. During that stretch the radius shrinks 1.6 a frame while it
// is above 60.
int CameraTrack2(float*, int frame, float*, float* radius, float* theta, float* phi, float* turn) {
  if (frame == 1) {
    *radius = 600.0f;
    *theta = 0.5f;
    *phi = kTrackQuarter + 0.01f;
    *turn = -0.2f;
  } else if (frame < 50) {
    *radius -= 10.0f - 0.02f * static_cast<float>(frame);
    *phi = kTrackQuarter + 0.002f * static_cast<float>(frame);
  } else if (frame >= 56 && frame <= 75) {
    if (*radius > 60.0f) *radius -= 1.6f;
    *theta -= 0.02f;
    *turn = 0.01f * static_cast<float>(frame - 55) - 0.2f;
  }
  return 1;
}

// Swings and levels off toward exact quarter turns: on frame 2 theta is the quarter plus 2.4 and
// phi the quarter minus 0.96, and both reach the quarter itself on frame 50. After frame 50 they
// hold.
int CameraTrack3(float*, int frame, float*, float* radius, float* theta, float* phi, float* turn) {
  if (frame == 1) {
    *radius = 300.0f;
    *theta = kTrackQuarter + 2.45f;
    *phi = kTrackQuarter - 0.98f;
    *turn = 0.0f;
  } else if (frame <= 50) {
    *theta = kTrackQuarter + 0.05f * static_cast<float>(50 - frame);
    *phi = kTrackQuarter - 0.02f * static_cast<float>(50 - frame);
  }
  return 1;
}

// The radius is left untouched; only the centre moves, kStep units a frame along the view axis
// from frame 2 on. Tracks 4, 5 and 10 use −8, 8 and −6.
template <int kStep>
int CameraTrackAlongView(float* m, int frame, float* centre, float*, float* theta, float* phi, float* turn) {
  if (frame == 1) StartTrackAtEye(m, centre, theta, phi, turn);
  else MoveTrackCentre(m, centre, static_cast<float>(kStep));
  return 1;
}

// Frame 1 only zeroes the turn, so the radius, theta and phi carry on from the values handed in.
// Each later frame the eye pulls back 1 unit while circling by a fixed angle step.
int CameraTrack7(float*, int frame, float*, float* radius, float* theta, float*, float* turn) {
  if (frame == 1) {
    *turn = 0.0f;
  } else {
    *radius += 1.0f;
    *theta += 0.0471239f;
  }
  return 1;
}

// Only circles, 0.01 radians a frame, at the distance and height the values already hold.
int CameraTrack8(float*, int frame, float*, float*, float* theta, float*, float* turn) {
  if (frame == 1) *turn = 0.0f;
  else *theta += 0.01f;
  return 1;
}

// Only pulls straight back, 6 units a frame after the first.
int CameraTrack9(float*, int frame, float*, float* radius, float*, float*, float*) {
  if (frame != 1) *radius += 6.0f;
  return 1;
}

}  // namespace

CBattleCamera* CBattleCamera::Instance() {
  if (!g_battleCameraInstance) g_battleCameraInstance.reset(new CBattleCamera());
  return g_battleCameraInstance.get();
}

int CBattleCamera::Release() {
  if (!g_battleCameraInstance) return 0;
  g_battleCameraInstance.reset();
  return 1;
}

// The three drivers live as long as the camera. The engine camera is created here and bound to
// viewport 0 at once; Activate repeats that binding.
CBattleCamera::CBattleCamera()
    : track(std::make_unique<::vkt::CCameraTrack>()),
      orbit(std::make_unique<::vkt::CLCTCamera>()),
      controller(std::make_unique<::vkt::CCameraController>()) {
  engineCamera = QxCameraCreate(0, 1.33f, 18.0f, 0.86f, 1.0f, 10000.0f);
  QxViewportSetCamera(0, engineCamera);
  ::vkt::NormalizeMatrix43(baseMatrix.data());
}

// The drivers go with their unique_ptrs; only the engine camera needs an explicit destroy.
CBattleCamera::~CBattleCamera() {
  if (engineCamera) QxNodeDestroy(engineCamera);
}

void CBattleCamera::Setup() {
  AddTracks();
  LoadControllers(kControllerFile);
}

std::vector<::vkt::CAMERATRACKDESC> CBattleCamera::TrackTable() {
  return {
      {2, 1, 80, CameraTrack2},  {1, 1, 60, CameraTrack1},  {3, 1, 60, CameraTrack3},
      {7, 1, 200, CameraTrack7}, {8, 1, 600, CameraTrack8}, {8, 1, 600, CameraTrack8},
      {4, 2, 10, CameraTrackAlongView<-8>}, {5, 2, 10, CameraTrackAlongView<8>}, {9, 1, 10, CameraTrack9},
      {10, 2, 10, CameraTrackAlongView<-6>},
  };
}

void CBattleCamera::AddTracks() {
  // TrackTable returns a temporary that is gone once this loop ends, so AddTrack only sees each
  // entry during its own call.
  for (const auto& descriptor : TrackTable()) track->AddTrack(&descriptor);
}

int CBattleCamera::LoadControllers(const std::string& path) {
  const int loaded = controller->LoadController(path.c_str());
  // Without the shot's controller (the file missing, or cut before its block ends) the first
  // hero's song plays without its camera move.
  std::vector<int> ids;
  // The load result is returned as it stands. The check for kControllerShot among the loaded ids
  // is a separate, one-time report through QxTellUnloadableFileOnce.
  controller->GetCameraControlID(&ids);
  if (std::find(ids.begin(), ids.end(), kControllerShot) == ids.end()) QxTellUnloadableFileOnce(path);
  return loaded;
}

void CBattleCamera::Activate() { QxViewportSetCamera(0, engineCamera); }

::vkt::CLCTCamera& CBattleCamera::InitOrbit(const float* direction) {
  // Starts 120 units from the hero, at angle π around it and half π up, with a fixed offset from
  // its position.
  static constexpr float kOrbitOffset[3] = {-10.0f, -10.0f, 50.0f};
  ::vkt::SPHEREDESC sphere{};
  sphere.flags = ::vkt::kSphereRadius | ::vkt::kSphereTheta | ::vkt::kSpherePhi;
  sphere.radius = 120.0f;
  sphere.theta = ::vkt::kCameraPi;
  sphere.phi = ::vkt::kCameraHalfPi;
  orbit->InitCamera(direction, kOrbitOffset, &sphere);
  orbit->SetRestrictAngle(kPitchBelowLevel, kPitchAboveLevel);
  orbit->Lock(1);
  orbit->SetSmoothLevel(1);
  orbit->ClearMouseBumper();
  // The pointer is warped to the centre and the orbit is fed that same position, so the first
  // mouse delta it reads is measured from the centre rather than from wherever the pointer was.
  QxMouseSetPosition(kCentreX, kCentreY);
  orbit->GetMouseMessage(kCentreX, kCentreY, 0);
  return *orbit;
}

// The result depends on the mode: for the orbit it is UpdateOrbit's pointer value, for a track or
// controller it is that driver's own update result, and with kNone it stays 0.
int CBattleCamera::Update(CBattleSys* battle, int frame) {
  int result = 0;
  float camera12[12], camera16[16];
  if (mode == kOrbit) {
    result = UpdateOrbit(battle, frame);
  } else if (mode == kTrack) {
    // The track edits the matrix in place. The engine camera is written back only when the track
    // reports a frame, so a finished track leaves the last placement standing.
    QxNodeGetMatrix(engineCamera, camera12, 2);
    ::vkt::M12ToM16(camera12, camera16);
    result = track->Update(frame, camera16);
    if (result) {
      ::vkt::M16ToM12(camera16, camera12);
      QxNodeSetMatrix(engineCamera, camera12, 0);
    }
  } else if (mode == kController) {
    result = controller->Update(frame);
    if (result) {
      ::vkt::M16ToM12(controller->GetCameraMatrix(), camera12);
      ::vkt::MultiplyMatrix12(camera12, baseMatrix.data(), camera12);
      QxNodeSetMatrix(engineCamera, camera12, 0);
    }
  }
  // Runs last, so an attached camera's placement replaces whatever the mode wrote this frame.
  ApplyAttachment();
  return result;
}

// Without a battle, a hero or a hero model node the orbit is skipped, and it is also skipped while
// a node is followed. The pointer handling below runs either way. The orbit rewrites the hero's
// matrix as well, turning the hero, and both matrices are written only when it reports a change.
int CBattleCamera::UpdateOrbit(CBattleSys* battle, int frame) {
  const QxNodeHandle heroNode = battle && battle->Hero() ? battle->Hero()->ModelNode() : 0;
  if (heroNode && !followed_) {
    float hero12[12], hero16[16], camera12[12], camera16[16];
    QxNodeGetMatrix(heroNode, hero12, 2);
    ::vkt::M12ToM16(hero12, hero16);
    if (orbit->Update(frame, hero16, camera16)) {
      ::vkt::M16ToM12(hero16, hero12);
      ::vkt::M16ToM12(camera16, camera12);
      QxNodeSetMatrix(heroNode, hero12, 0);
      QxNodeSetMatrix(engineCamera, camera12, 0);
    }
  }
  int x = 0, y = 0;
  QxMouseGetPosition(&x, &y);
  // The box edges count as inside. A pointer at (300, 200) returns 200, which is non-zero because
  // the box starts at y 140. A pointer at (430, 300) is put back to (320, 240), and the call
  // returns 0.
  if (x >= kWarpLeft && x <= kWarpRight && y >= kWarpTop && y <= kWarpBottom) return y;
  QxMouseSetPosition(kCentreX, kCentreY);
  orbit->GetMouseMessage(kCentreX, kCentreY, 0);
  return 0;
}

// The orbit and kNone never count as playing.
int CBattleCamera::IsPlaying() const {
  if (mode == kTrack) return track->IsPlaying();
  if (mode == kController) return controller->IsPlaying();
  return 0;
}

// Checked in order: an enemy whose model node is the followed node, then, in track mode only, the
// first enemy for kEnemyShotTrack, then the first marked target for the aim tracks. The aim case
// applies only while the battle's state is the CMVunState instance. Otherwise it falls back to the
// hero, which may itself be null. A followed node that matches no enemy falls through to the later
// cases.
const CFightingMan* CBattleCamera::ShotSubject(const CBattleSys& battle) const {
  if (followed_)
    for (int i = 0; i < battle.enemyCount; ++i)
      if (const CFEnemy* enemy = battle.Enemy(i); enemy && enemy->ModelNode() == followed_) return enemy;
  if (mode == kTrack) {
    const int shot = track->GetTrackType();
    if (shot == kEnemyShotTrack && battle.enemyCount > 0 && battle.Enemy(0)) return battle.Enemy(0);
    const CMVunState* aiming = CMVunState::Instance();
    if ((shot == kAimTrack || shot == kAimBackTrack) && battle.state == aiming && !aiming->marked.empty())
      return aiming->marked.front();
  }
  return battle.Hero();
}

void CBattleCamera::ClearSightToSubject(const CBattleSys& battle, int ticks) {
  const CFightingMan* subject = ShotSubject(battle);
  const std::optional<std::array<float, 3>> middle =
      subject && BattleAgency::Instance()->SeeThroughOn() ? subject->BodyMiddle() : std::nullopt;
  // The hold applies only while the subject stays the same; with a new subject, blockers change
  // state on the first call.
  const int hold = subject == sightSubject_ ? kSeeThroughHoldTicks : 0;
  sightSubject_ = subject;
  float eye[3];
  QxNodeGetWorldFrame(engineCamera, eye, nullptr, nullptr);
  // Called once for the hero and once per enemy. A fighter whose body is fading in or out has its
  // see-through state cleared and its opacity left alone, so the fade is not overridden.
  const auto clear = [&](CFightingMan* fighter) {
    if (!fighter || !fighter->Creature()) return;
    CGrenholt& body = *fighter->Creature();
    if (body.FadeMode() == CGrenholt::kFadeIn || body.FadeMode() == CGrenholt::kFadeOut) {
      fighter->seeThrough = {};
      return;
    }
    float bodyLow[3], bodyHigh[3];
    std::optional<float> opacity;
    if (middle && fighter != subject && !(fighter->statusFlags & CFightingMan::kOutOfFight) &&
        fighter->BodyBox(bodyLow, bodyHigh)) {
      // The box is turned into a centre and half extents for the segment test. For example, low
      // (0, 0, 0) and high (10, 20, 180) give centre (5, 10, 90) and half (5, 10, 90).
      float centre[3], half[3];
      for (int axis = 0; axis < 3; ++axis) {
        centre[axis] = (bodyLow[axis] + bodyHigh[axis]) / 2.0f;
        half[axis] = (bodyHigh[axis] - bodyLow[axis]) / 2.0f;
      }
      const bool between = SegmentHitsBoxSides(eye, middle->data(), centre, half);
      opacity = HeldSeeThroughChange(between, ticks, hold, fighter->seeThrough);
    } else {
      // The subject itself, and any fighter once the switch is off, shows whole at once.
      fighter->seeThrough.against = 0;
      opacity = SeeThroughChange(false, fighter->seeThrough.faded);
    }
    // The opacity is set only when the helper reports a change, so a fighter in a steady state is
    // not touched every call.
    if (opacity) body.SetTransparency(*opacity);
  };
  clear(battle.Hero());
  for (int i = 0; i < battle.enemyCount; ++i) clear(battle.Enemy(i));
}

// Up is world +z. The target is kept as lookPoint_, which DeathStep later eases from.
void CBattleCamera::LookAt(const float* eye, const float* target) {
  static constexpr float kWorldUp[3] = {0.0f, 0.0f, 1.0f};
  const float direction[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
  QxNodeMatrixFromPlacement(engineCamera, eye, direction, kWorldUp);
  std::copy(target, target + 3, lookPoint_.begin());
}

// A lag below 1 is raised to 1, so a step never passes the goal; a lag of 1 snaps straight to it.
// With a lag of 4, two ticks cover 1 − (3/4)², that is 7/16, of the way. The easing starts from
// the last look point.
void CBattleCamera::Follow(QxNodeHandle node, float lag, float height) {
  followed_ = node;
  followLag_ = std::max(lag, 1.0f);
  followHeight_ = height;
}

// With zero ticks the look point stays put, but the camera is still re-aimed from its current eye.
void CBattleCamera::DeathStep(int ticks) {
  if (!followed_) return;
  float goal[3];
  QxNodeGetWorldFrame(followed_, goal, nullptr, nullptr);
  goal[2] += followHeight_;
  for (int tick = 0; tick < ticks; ++tick)
    for (int i = 0; i < 3; ++i) lookPoint_[i] += (goal[i] - lookPoint_[i]) / followLag_;
  float eye[3];
  QxNodeGetWorldFrame(engineCamera, eye, nullptr, nullptr);
  // LookAt copies its target into lookPoint_, and std::copy needs its source and destination
  // apart, hence the local copy.
  const std::array<float, 3> look = lookPoint_;
  LookAt(eye, look.data());
}

// The orbit resumes on the next Update. The look point is kept for the next Follow.
void CBattleCamera::ResetFollow() { followed_ = 0; }

// relative_ becomes the camera's matrix times the inverse of the node's matrix at this moment. A
// null node only clears the attachment.
void CBattleCamera::AttachTo(QxNodeHandle node) {
  attached_ = node;
  if (!node) return;
  float node12[12], node16[16], inverse[16], camera12[12], camera16[16];
  QxNodeGetMatrix(node, node12, 2);
  ::vkt::M12ToM16(node12, node16);
  QxMatrixInvertN(node16, inverse, 4);
  QxNodeGetMatrix(engineCamera, camera12, 2);
  ::vkt::M12ToM16(camera12, camera16);
  ::vkt::MultiplyMatrix16(camera16, inverse, relative_.data());
}

void CBattleCamera::Detach() { attached_ = 0; }

// Multiplying the stored relative matrix by the node's current matrix moves the camera by exactly
// how far the node has moved since AttachTo.
void CBattleCamera::ApplyAttachment() {
  if (!attached_) return;
  float node12[12], node16[16], camera16[16], camera12[12];
  QxNodeGetMatrix(attached_, node12, 2);
  ::vkt::M12ToM16(node12, node16);
  ::vkt::MultiplyMatrix16(relative_.data(), node16, camera16);
  ::vkt::M16ToM12(camera16, camera12);
  QxNodeSetMatrix(engineCamera, camera12, 0);
}

}  // namespace game
