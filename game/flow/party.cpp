/*
 * Moves the party's leader on the field. SetLeaderKind changes the party data, speeds and
 * game-wide rules for a kind. SetLeaderModel swaps the walking body while keeping its placement.
 * Step dispatches on moveState_ to idle, walking, one-shot action or falling handling. Walking
 * tests the target against the scene given by SetScene (bound volumes, objects, blocking areas),
 * then snaps to terrain_, and when it leaves the ground slides along the nearest terrain edge.
 * Leader transparency is cached per body in alphaBody_ and leaderAlpha_, and the cache is
 * forgotten whenever a body changes.
 */
#include "game/flow/party.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/scene/qx_scene.h"
#include "game/components/geometry.h"
#include "game/components/pelthorn.h"
#include "game/data/game_database.h"
#include "game/data/msoul_resource.h"
#include "game/flow/cd_music.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_object.h"
#include "game/talk/talk_runner.h"
#include "game/world/obj_bound_volume.h"
#include "game/world/oriented_box.h"
#include "game/world/scene_manager.h"
#include "platform/random.h"

namespace game {
namespace {

constexpr int kPartySpeedAttribute = 43;
constexpr int kPartyFullSpeed = 100;
constexpr int kPartyLowestSpeed = 10;
constexpr float kPartySlowFactor = 1.23f;
constexpr float kPartyWalkFactor = 4.345f;
constexpr float kPartyDiagonal = 0.707f;
constexpr float kPartyFallDrop = 100.0f;
constexpr float kPartyEdgeTolerance = 120.0f;
constexpr float kPartyLeastSlide = 1e-3f;
constexpr float kPartyCylinderLift = 0.3f;
constexpr float kPartyArrivalReach = 0.5f;
constexpr int kPartyHardwareRenderState = 16;
constexpr int kPartyActionBlend = 2;
constexpr int kPartyFieldMode = 0;
constexpr const char* kPartyCreatureDirectory = "creature";

// Kinds 1..9, by kind - 1.
const LeaderKindRules kPartyLeaderKinds[9] = {
    {1, 127, 180.0f, 1, nullptr, false, false},      // 1
    {1, 127, 180.0f, 1, nullptr, false, false},      // 2
    {2, 128, 180.0f, 1, nullptr, false, false},      // 3
    {2, 128, 180.0f, 1, nullptr, false, false},      // 4
    {1, 127, 180.0f, 1, nullptr, false, false},      // 5
    {1, 127, 80.0f, 0, "Walk01.MCB", false, true},   // 6
    {1, 129, 180.0f, 1, nullptr, true, false},       // 7
    {1, 129, 180.0f, 1, nullptr, true, false},       // 8
    {1, 127, 80.0f, 0, "Walk02.MCB", false, true},   // 9
};

// For these kinds LeaderSpeeds returns a default PartySpeeds without reading any member's
// attributes.
bool PartyKindHasNoSpeed(int kind) { return kind == 6 || kind == 9; }

// The hero's soul in the database, or null.
CGDMainManSoul* PartyHeroSoul(CGameDataBase& database, int hero) { return database.FindMainManSoul(hero); }

// What the kind's rules change in the running game: the story's first and last events, the
// ranges, the random encounters, the name a player's line shows in talks, and how the field's
// camera stands behind the leader and whether it turns him.
void PartyApplyRulesToGame(CGameMain& game, const LeaderKindRules& rules) {
  const bool firstHero = rules.hero == 1;
  // rules.hero picks the event pair: hero 1 gives 135 and 335, any other hero 1594 and 1679.
  game.prologueEvent = firstHero ? 135 : 1594;
  game.finalEvent = firstHero ? 335 : 1679;
  game.distanceLimits[0] = rules.unlimitedRanges ? FLT_MAX : 200.0f;  // objects
  game.distanceLimits[1] = rules.unlimitedRanges ? FLT_MAX : 100.0f;  // areas
  game.encountersOffByLeader = rules.encountersOff;
  if (CTalkPlayer* talk = game.talkRunner ? game.talkRunner->Player() : nullptr) {
    const char* name = game.msoulResource ? game.msoulResource->Text(rules.playerNameText) : nullptr;
    // A missing resource or text falls back to kDefaultPlayerName.
    talk->SetPlayerName(name ? name : kDefaultPlayerName);
  }
  // Without a current scene or follow camera the camera settings are skipped.
  if (FollowCamera* camera = game.currentScene ? game.currentScene->followCamera.get() : nullptr) {
    camera->leaderDistance = rules.cameraDistance;
    camera->turnFollowedNode = rules.cameraFlag;
  }
}

}  // namespace

const LeaderKindRules* FindLeaderKindRules(int kind) {
  // Kinds outside 1..9 give null, which SetLeaderModel and SetLeaderKind turn into a return of 0.
  return kind >= 1 && kind <= 9 ? &kPartyLeaderKinds[kind - 1] : nullptr;
}

std::string LeaderModelName(int kind) {
  char name[16];
  // Kind 3 gives "Walk03.MCB".
  std::snprintf(name, sizeof name, "Walk%02d.MCB", kind);
  return name;
}

// A backslash joins directory and model, as in "creature\Walk03.MCB".
std::string LeaderModelPath(const std::string& model) { return std::string(kPartyCreatureDirectory) + "\\" + model; }

PartySpeeds LeaderSpeeds(int kind, const CGameDataBase& database) {
  if (PartyKindHasNoSpeed(kind)) return {};
  // Takes the highest speed attribute of the first three members. If no soul is found, or the best
  // is under 10, 100 is used instead. Best 80 gives a first speed of 1.23 * 0.8 = 0.984 and a walk
  // of 4.345 * 0.8 = 3.476 per frame.
  int best = -1;
  const std::vector<std::int32_t>& members = database.party.members;
  for (std::size_t i = 0; i < members.size() && i < 3; ++i) {
    if (const CGDMainManSoul* soul = const_cast<CGameDataBase&>(database).FindMainManSoul(members[i]))
      best = std::max(best, soul->GetAttribute(kPartySpeedAttribute));
  }
  const float b = static_cast<float>(best < kPartyLowestSpeed ? kPartyFullSpeed : best);
  return {kPartySlowFactor * b * 0.01f, kPartyWalkFactor * b * 0.01f};
}

// Maps direction bits to a 2D step of length e along the facing d. Bit 1 is forward, 8 backward,
// and 2 and 4 are d turned a quarter each way. With d (0, 1) and e 2, bit 1 gives (0, 2) and bit 2
// gives (2, 0). Two crossing bits add and are scaled by 0.707. Any other mix, including 0 and
// opposite bits, gives no motion and false.
bool PartyMotionForBits(int bits, float e, const float* d, float* motion) {
  auto along = [&](int bit, float* out) {
    switch (bit) {
      case 1: out[0] = e * d[0]; out[1] = e * d[1]; return;
      case 8: out[0] = -e * d[0]; out[1] = -e * d[1]; return;
      case 2: out[0] = e * d[1]; out[1] = -e * d[0]; return;
      default: out[0] = -e * d[1]; out[1] = e * d[0]; return;  // 4
    }
  };
  switch (bits) {
    case 1: case 2: case 4: case 8:
      along(bits, motion);
      return true;
    case 3: case 5: case 10: case 12: {
      // bits & 9 keeps the forward or backward bit, and the remaining bit is the side one.
      const int first = bits & 9;
      float a[2], b[2];
      along(first, a);
      along(bits & ~first, b);
      motion[0] = (a[0] + b[0]) * kPartyDiagonal;
      motion[1] = (a[1] + b[1]) * kPartyDiagonal;
      return true;
    }
    default:
      motion[0] = motion[1] = 0.0f;
      return false;
  }
}

Party::Party() : Party(g_gameDataBase) {}

Party::Party(CGameDataBase& database) : database_(database) {}

Party::~Party() = default;

int Party::SetLeaderModel(int kind, int show) {
  if (!FindLeaderKindRules(kind)) return 0;
  // The same kind with a body already built keeps that body.
  if (kind == leaderKind_ && body_) return 1;
  SetMoveState(kPartyStand);
  float position[3] = {0, 0, 0}, direction[3] = {0, 1, 0};
  const bool hadBody = body_ != nullptr;
  // The old body's position and facing are carried over, so the new body stands where the old one
  // stood.
  if (hadBody) GetLeaderPlacement(position, direction);
  auto body = std::make_unique<CMPelthorn>(LeaderModelName(kind).c_str(), 1, kPartyCreatureDirectory);
  // A model that fails to load keeps the old body, node and kind.
  if (!body->BaseNode()) return 0;
  body_ = std::move(body);
  // The old body was just freed. A new body at the same address would otherwise match alphaBody_
  // and have its alpha skipped.
  ForgetLeaderAlpha();
  leaderNode = body_->BaseNode();
  if (Hardware3DValue) body_->SetPartsRenderOption(kPartyHardwareRenderState, 1);
  QxNodeSetAxes(leaderNode, 4, 2);
  // Without an old body the new one is not placed here.
  if (hadBody) Place(kPartyStand, position, direction, terrain_);
  leaderKind_ = kind;
  moveState_ = -100;  // so that the stand action plays on the new body
  SetMoveState(kPartyStand);
  body_->Show(show);
  return 1;
}

int Party::SetLeaderKind(int kind, CGameMain* game) {
  const LeaderKindRules* rules = FindLeaderKindRules(kind);
  if (!rules) return 0;
  std::unique_ptr<CMPelthorn> separate;
  if (rules->separateBody) {
    separate = std::make_unique<CMPelthorn>(rules->separateBody, 1, kPartyCreatureDirectory);
    // The separate body is only ever shown as the menu's figure of the leader: without it the
    // walking body stands in, and the game goes on.
    if (separate->BaseNode())
      separate->Show(0);
    else
      separate.reset();
  }
  // The cache is forgotten when either separate body changes, for the same reused-address reason.
  if (separateBody_ || separate) ForgetLeaderAlpha();
  separateBody_ = std::move(separate);
  std::vector<std::int32_t>& members = database_.party.members;
  // The kind's hero becomes the first member, the leader; an empty party gets him as its only
  // member.
  if (members.empty()) members.push_back(rules->hero);
  else members.front() = rules->hero;
  // The soul's headValue records the kind, when the hero's soul exists.
  if (CGDMainManSoul* soul = PartyHeroSoul(database_, rules->hero)) soul->headValue = kind;
  if (game) PartyApplyRulesToGame(*game, *rules);
  leaderKind_ = kind;
  idleActions.clear();
  if (kind == 1 || kind == 2) idleActions.push_back(12);
  encounterFactor = kind <= 4 ? 1 : 0;
  // Speeds are computed after the front member changed, so the new leader's attribute counts.
  speeds_ = LeaderSpeeds(kind, database_);
  return 1;
}

CMPelthorn* Party::CurrentLeader() const {
  if (separateBody_) return separateBody_.get();
  // Kinds 7 and 8 without a separate body give null, so SetLeaderAlpha does nothing for them.
  if (leaderKind_ == 7 || leaderKind_ == 8) return nullptr;
  return body_.get();
}

void Party::Place(int state, const float* position, const float* direction, QxHandle terrain) {
  moveState_ = state;
  if (leaderNode) {
    // Only the horizontal facing is used: (3, 4, 9) becomes (0.6, 0.8, 0), and a vertical or zero
    // direction faces +y.
    float flat[3] = {direction[0], direction[1], 0.0f};
    const float length = std::sqrt(flat[0] * flat[0] + flat[1] * flat[1]);
    if (length > 0.0f) {
      flat[0] /= length;
      flat[1] /= length;
    } else {
      flat[1] = 1.0f;
    }
    const float up[3] = {0.0f, 0.0f, 1.0f};
    QxNodeMatrixFromPlacement(leaderNode, position, flat, up);
    // A zero terrain leaves the leader at the given height.
    if (terrain) QxNodeSnapToTerrain(leaderNode, terrain, 0.0f, 0);
  }
  terrain_ = terrain;
}

void Party::SetDown(QxHandle terrain) {
  if (leaderNode && terrain) QxNodeSnapToTerrain(leaderNode, terrain, 0.0f, 0);
  terrain_ = terrain;
}

void Party::Reset() {
  separateBody_.reset();
  body_.reset();
  ForgetLeaderAlpha();
  leaderNode = 0;
  busy = 1;
  encounterFactor = 100;
  moveFlag = 1;
  idleTimer = kIdleRestart;
  idleActions.clear();
  highlight = 0;
  autoWalkTarget = {};
  autoWalkType = -1;
  leaderKind_ = 0;
  moveState_ = kPartyStand;
  speeds_ = {};
  terrain_ = 0;
  // With empty scene lists, walking meets no obstacles until SetScene is called again.
  SetScene({}, {}, {});
}

void Party::GetLeaderPlacement(float* position, float* direction) const {
  float place[3] = {0, 0, 0}, forward[3] = {0, 0, 0};
  // Without a node both outputs are zeros; either pointer may be null.
  if (leaderNode) QxNodeGetWorldFrame(leaderNode, place, forward, nullptr);
  for (int i = 0; i < 3; ++i) {
    if (position) position[i] = place[i];
    if (direction) direction[i] = forward[i];
  }
}

bool Party::IsMember(int hero) const {
  const std::vector<std::int32_t>& members = database_.party.members;
  return std::find(members.begin(), members.end(), hero) != members.end();
}

void Party::SetMoveState(int state) {
  // An equal state starts no action. A body that must replay it needs RestartMoveAction, or
  // moveState_ changed first, as SetLeaderModel does.
  if (state == moveState_) return;
  if (body_) body_->StartAction(state, kPartyActionBlend, CGCBMixCreature::kStartNow);
  moveState_ = state;
}

void Party::RestartMoveAction() {
  if (body_) body_->StartAction(moveState_, kPartyActionBlend, CGCBMixCreature::kStartNow);
}

void Party::Fall() {
  moveState_ = kPartyFalling;
  // StepFalling later snaps the node to the terrain only when hero 1 leads.
  if (leaderNode) QxNodeTranslate(leaderNode, 0.0f, 0.0f, -kPartyFallDrop, 2);
}

void Party::SetHighlight(QxHandle object) {
  if (object == highlight) return;
  highlight = object;
  // Without a body only the highlighted object is recorded.
  if (!body_) return;
  if (object) {
    // Colours are saved before greying so that clearing the highlight can restore them.
    body_->SavePartColours();
    const float grey[3] = {0.5f, 0.5f, 0.5f};
    body_->SetMaterialColours(grey, grey, nullptr, nullptr);
  } else {
    body_->RestorePartColours();
  }
}

void Party::SetLeaderAlpha(float alpha) {
  CMPelthorn* leader = CurrentLeader();
  if (!leader) return;
  if (leader != alphaBody_) {  // a body not given an alpha yet shows opaque
    alphaBody_ = leader;
    leaderAlpha_ = 1.0f;
  }
  // An unchanged alpha makes no engine call.
  if (alpha == leaderAlpha_) return;
  leader->SetTransparency(alpha);
  leaderAlpha_ = alpha;
}

void Party::ForgetLeaderAlpha() {
  alphaBody_ = nullptr;
  leaderAlpha_ = 1.0f;
}

void Party::SetScene(std::vector<PartyCollisionObject> objects, std::vector<PartyArea> areas,
                     std::vector<const ObjBoundVolume*> volumes) {
  objects_ = std::move(objects);
  areas_ = std::move(areas);
  volumes_ = std::move(volumes);
}

bool Party::AutoWalkArrived() const {
  // Only types 0..3 have a target; -1 means there is no auto walk.
  if (autoWalkType < 0 || autoWalkType > 3) return false;
  float position[3];
  GetLeaderPlacement(position, nullptr);
  const int axis = autoWalkType % 2;  // types 0 and 2 run along x, 1 and 3 along y
  // Type 1 with target y 10 arrives once the leader's y is within 0.5 of 10.
  return std::fabs(position[axis] - autoWalkTarget[static_cast<std::size_t>(axis)]) < kPartyArrivalReach;
}

int Party::Step(int bits, int frames) {
  // An auto walk is ended only while the party is not busy and the leader is in one of the walking
  // states.
  if (!busy && moveState_ >= kPartyForward && moveState_ <= kPartySideRight && autoWalkType >= 0 && AutoWalkArrived()) {
    autoWalkType = -1;
    SetMoveState(kPartyStand);
  }
  if (moveState_ == kPartyStand) {
    StepIdle(frames);
    return 0;
  }
  if (moveState_ >= kPartyForward && moveState_ <= kPartyBackward) return StepWalking(bits, frames);
  // States 10..12 and -1 are one-shot actions. The leader stands again once the body's action
  // ends, and that step returns 1. Without a body the state stays.
  if ((moveState_ >= 10 && moveState_ <= 12) || moveState_ == -1) {
    if (body_ && body_->IsActionDone()) {
      SetMoveState(kPartyStand);
      return 1;
    }
    return 0;
  }
  if (moveState_ == kPartyFalling) return StepFalling();
  return 0;
}

void Party::StepIdle(int frames) {
  idleTimer -= frames;
  // The timer counts down by the frames passed. It acts only once it drops below 1 with moveFlag
  // set.
  if (idleTimer >= 1 || !moveFlag) return;
  // Only the first idle action is ever started, and only in field mode.
  if (platform::rand() > 16383.5 && g_gameMain && g_gameMain->mode == kPartyFieldMode && !idleActions.empty() && body_)
    body_->StartAction(idleActions.front(), 0, CGCBMixCreature::kStartNow);
  // The restart is 30 plus rand() * 120 / 32767, so rand() of 16383 gives 30 + 59 = 89 frames.
  idleTimer = 30 + platform::rand() * 120 / 32767;
}

bool Party::PositionIsFree(const float* from, float* to) const {
  CharacterCylinder cylinder;
  // Both cylinders are lifted by 0.3 of the leader's height above the feet.
  cylinder.previous = {from[0], from[1], from[2] + kPartyCylinderLift * leaderHeight};
  cylinder.position = {to[0], to[1], to[2] + kPartyCylinderLift * leaderHeight};
  cylinder.radius = leaderRadius;
  cylinder.height = leaderHeight;
  bool hitVolume = false;
  for (const ObjBoundVolume* volume : volumes_)
    for (const OrientedBox& box : volume->Boxes()) hitVolume |= CylinderHitsVolume(cylinder, box);
  // to takes whatever x and y the cylinder holds after the volume tests.
  to[0] = cylinder.position[0];
  to[1] = cylinder.position[1];
  for (const PartyCollisionObject& object : objects_) {
    const float dx = object.position[0] - to[0], dy = object.position[1] - to[1];
    // An object blocks when its squared horizontal distance is under kBlockRadiusSquared and its
    // height differs by less than kBlockHeight. Objects block even when a volume was hit.
    if (dx * dx + dy * dy < kBlockRadiusSquared && std::fabs(object.position[2] - to[2]) < kBlockHeight) return false;
  }
  // Touching a bound volume skips the blocking areas and counts as free.
  if (hitVolume) return true;
  for (const PartyArea& area : areas_) {
    if (area.kind != kBlockingAreaKind || !area.on) continue;
    float quad[kQuadRegionFloats];
    // The corners and z range are packed into PointInQuadPrism's layout, with zMin and zMax at
    // indexes 8 and 9.
    std::copy(area.region.corners.begin(), area.region.corners.end(), quad);
    quad[8] = area.region.zMin;
    quad[9] = area.region.zMax;
    if (PointInQuadPrism(to, quad)) return false;
  }
  return true;
}

int Party::StepWalking(int bits, int frames) {
  // Walking keeps the idle timer full, so no idle action fires right after stopping.
  idleTimer = kIdleRestart;
  // When busy or without a node, the state stays walking but nothing moves.
  if (busy || !leaderNode) return 0;
  // walk is per frame: 3.476 over 2 frames gives e = 6.952.
  const float e = speeds_.walk * static_cast<float>(frames);
  float from[3], forward[3];
  GetLeaderPlacement(from, forward);
  float motion[2];
  if (!PartyMotionForBits(bits, e, forward, motion)) return 0;
  float to[3] = {from[0] + motion[0], from[1] + motion[1], from[2]};
  if (!PositionIsFree(from, to)) {
    // A blocked target stops the walk.
    SetMoveState(kPartyStand);
    return 0;
  }
  QxNodeTranslate(leaderNode, to[0] - from[0], to[1] - from[1], 0.0f, 2);
  // With no terrain the horizontal move always counts as done.
  if (!terrain_ || QxNodeSnapToTerrain(leaderNode, terrain_, 0.0f, 0) == kQxMoveDone) return 1;
  // Off the ground: go back and slide along the nearest terrain edge instead. The failed snap
  // left the node without a ground face, which the edge search starts from: set it down again.
  QxNodeTranslate(leaderNode, from[0] - to[0], from[1] - to[1], 0.0f, 2);
  QxNodeSnapToTerrain(leaderNode, terrain_, 0.0f, 0);
  float edge[2];
  if (!QxNodeFindTerrainEdge(leaderNode, edge, 2, 1, kPartyEdgeTolerance)) return 0;
  const float edgeLength = std::hypot(edge[0], edge[1]);  // the search gives the edge itself
  edge[0] /= edgeLength;
  edge[1] /= edgeLength;
  // Projects the wanted motion onto the edge. Motion (0, 2) along edge (1, 0) gives 0 and no
  // slide; along (0.6, 0.8) it slides 1.6.
  const float along = motion[0] * edge[0] + motion[1] * edge[1];
  if (std::fabs(along) < kPartyLeastSlide) return 0;  // straight at the edge: nothing to slide
  QxNodeTranslate(leaderNode, edge[0] * along, edge[1] * along, 0.0f, 2);
  if (QxNodeSnapToTerrain(leaderNode, terrain_, 0.0f, 0) == kQxMoveDone) return 1;
  // The slide also left the ground, so it is undone and the leader is set down at the start again.
  QxNodeTranslate(leaderNode, -edge[0] * along, -edge[1] * along, 0.0f, 2);
  QxNodeSnapToTerrain(leaderNode, terrain_, 0.0f, 0);
  return 0;
}

int Party::StepFalling() {
  // Only when hero 1 leads does falling wait for the action, snap to the ground and play
  // "step02a". Any other leader just stands once the action ends, without a snap.
  const bool firstHeroLeads = !database_.party.members.empty() && database_.party.members.front() == 1;
  if (!firstHeroLeads) {
    if (!body_ || body_->IsActionDone()) SetMoveState(kPartyStand);
    return 1;
  }
  if (body_ && !body_->IsActionDone()) return 1;
  if (leaderNode && terrain_) QxNodeSnapToTerrain(leaderNode, terrain_, 0.0f, 0);
  SetMoveState(kPartyStand);
  if (g_gameMain && g_gameMain->music) g_gameMain->music->PlaySound("step02a");
  return 1;
}

}  // namespace game
