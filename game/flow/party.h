// The walking group on a field stage: the leader's body and node on the terrain, its move
// state and speeds, the step that moves it by the movement bits with collision against the
// scene, and the rules that the leader kind (1-9) chooses.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/qx_core.h"
#include "game/world/scene_records.h"

namespace game {

class CGameDataBase;
class CGameMain;
class CMPelthorn;
class ObjBoundVolume;

// Move states of the party.
constexpr int kPartyStand = 2;
constexpr int kPartyForward = 3;
constexpr int kPartySideLeft = 4;
constexpr int kPartySideRight = 5;
constexpr int kPartyBackward = 6;
constexpr int kPartyFalling = -2;

// What a leader kind chooses.
struct LeaderKindRules {
  int hero = 1;                 // the party member that leads: hero 1 or 2
  int playerNameText = 127;     // the msoul text of the player's name in talks
  float cameraDistance = 180.0f;
  int cameraFlag = 1;
  const char* separateBody = nullptr;  // a hidden body of its own, from "creature"
  bool encountersOff = false;
  bool unlimitedRanges = false;  // the object and area ranges become the largest float
};

// The rules of kinds 1..9; null for any other kind.
const LeaderKindRules* FindLeaderKindRules(int kind);
// The leader's walking body of a kind: "Walk<kind, 2 digits>.MCB".
std::string LeaderModelName(int kind);
// A leader body's file in the creature directory, as the player is told of it.
std::string LeaderModelPath(const std::string& model);

// Speeds from the best value of attribute 43 among the first three members.
struct PartySpeeds {
  float slow = 0.0f;
  float walk = 0.0f;
};
PartySpeeds LeaderSpeeds(int kind, const CGameDataBase& database);

// The horizontal motion of one step: e along the forward direction d for bit 1, back for 8,
// to the side for 2 and 4, the two combined with each component x 0.707 for 3, 5, 10 and 12.
// False (no motion) for any other bits.
bool PartyMotionForBits(int bits, float e, const float* forward, float* motion);

// Something of the scene that blocks the leader when it comes within 16 units horizontally
// and 30 vertically.
struct PartyCollisionObject {
  std::array<float, 3> position{};
};

// A scene area the party tests its steps against: one of kind 7 that is switched on blocks a
// step whose ground point lies in it.
struct PartyArea {
  std::int32_t kind = 0;
  bool on = true;
  QuadRegion region;
};

class Party {
 public:
  static constexpr float kBlockRadiusSquared = 256.0f;
  static constexpr float kBlockHeight = 30.0f;
  static constexpr std::int32_t kBlockingAreaKind = 7;
  static constexpr int kIdleRestart = 240;

  // On the one game database.
  Party();
  explicit Party(CGameDataBase& database);
  ~Party();
  Party(const Party&) = delete;
  Party& operator=(const Party&) = delete;

  // Loads "Walk<kind, 2 digits>.MCB" from the creature directory as the leader's body, unless
  // the kind is the current one; the new body takes the old one's placement. 0 for a kind
  // outside 1..9 or a body that did not load.
  int SetLeaderModel(int kind, int show);
  // The kind's rules: the leading hero, its soul's kind, a separate hidden body, the idle
  // actions, the encounter factor and the speeds; with a game object also its story events,
  // ranges and random encounters, the name the talks give the player (the kind's msoul text),
  // and the field camera's distance value and whether mouse yaw turns the leader. 0 (nothing
  // changed) for a kind outside 1..9. A separate body that does not load (its loader tells the
  // file) is left out: the walking body leads in its place.
  int SetLeaderKind(int kind, CGameMain* game);
  void Place(int state, const float* position, const float* direction, QxHandle terrain);
  // Sets the leader node down on the terrain where it stands and keeps the terrain.
  void SetDown(QxHandle terrain);
  // Back to a new party: no bodies, no scene, the values a party starts with.
  void Reset();
  // The leader node's world position and forward direction (either may be null); zeros
  // without a leader node.
  void GetLeaderPlacement(float* position, float* direction) const;
  bool IsMember(int hero) const;
  void SetMoveState(int state);
  // Starts the current state's action again, on a body that another screen animated meanwhile.
  void RestartMoveAction();
  void Fall();
  // Tints the body grey while an object is highlighted.
  void SetHighlight(QxHandle object);
  // The opacity of the body that leads on screen (its parts and shadow), given to the body only
  // when it changes what the body shows: a body not given one yet shows opaque.
  void SetLeaderAlpha(float alpha);
  float LeaderAlpha() const { return leaderAlpha_; }
  // One step by the movement bits over `frames` ticks; 1 when the leader moved.
  int Step(int bits, int frames);
  // What the steps test against: the scene's collision objects and areas, and the volumes near
  // the leader (not owned; cleared with an empty call).
  void SetScene(std::vector<PartyCollisionObject> objects, std::vector<PartyArea> areas,
                std::vector<const ObjBoundVolume*> volumes);

  CMPelthorn* Body() const { return body_.get(); }
  CMPelthorn* SeparateBody() const { return separateBody_.get(); }
  // The body that leads on screen: the separate one for kinds 6 and 9, none for 7 and 8.
  CMPelthorn* CurrentLeader() const;
  int LeaderKind() const { return leaderKind_; }
  int MoveState() const { return moveState_; }
  const PartySpeeds& Speeds() const { return speeds_; }
  QxHandle Terrain() const { return terrain_; }

  QxHandle leaderNode = 0;
  int busy = 1;
  int encounterFactor = 100;
  int moveFlag = 1;
  int idleTimer = kIdleRestart;
  std::vector<int> idleActions;
  QxHandle highlight = 0;
  // An auto-walk target (x, y) with its direction type 0-3: the walk stops within 0.5 of it.
  std::array<float, 2> autoWalkTarget{};
  int autoWalkType = -1;
  float leaderHeight = 60.0f;
  float leaderRadius = 10.0f;

 private:
  bool PositionIsFree(const float* from, float* to) const;
  bool AutoWalkArrived() const;
  void StepIdle(int frames);
  int StepWalking(int bits, int frames);
  int StepFalling();
  // A leading body is replaced: the next alpha goes to the new one, which shows opaque.
  void ForgetLeaderAlpha();

  CGameDataBase& database_;
  std::unique_ptr<CMPelthorn> body_;
  std::unique_ptr<CMPelthorn> separateBody_;
  int leaderKind_ = 0;
  int moveState_ = kPartyStand;
  PartySpeeds speeds_;
  QxHandle terrain_ = 0;
  std::vector<PartyCollisionObject> objects_;
  std::vector<PartyArea> areas_;
  std::vector<const ObjBoundVolume*> volumes_;
  const CMPelthorn* alphaBody_ = nullptr;  // the body that shows leaderAlpha_
  float leaderAlpha_ = 1.0f;
};

}  // namespace game

namespace game {

// The leader at a new game or a load: the first member's soul kind when the party has
// members, else hero choice 1 (kind 1) or 2 (kind 3) joins the party; then the kind's rules, the
// body in the stage's society and the scene handed to the steps. 0 when the kind is refused, or
// when the walking body of the kind does not load: the game then ends, the player told of the
// file.
int SetupLeader(CGameMain& game);
// Event command 11 and the console: another leader kind with its body and rules; nothing for
// the leader soul's current kind, 0 (nothing changed) for a kind outside 1..9. A walking body
// that does not load is told to the player and the leader stays as he was.
int ChangeLeaderKind(CGameMain& game, int kind);
// Gives the party what its steps test against: the active NPCs, the scene's blocking areas
// and the object volumes near the leader.
void HandSceneToParty(CGameMain& game);
// The bounding volumes built again from the scene as it stands now (after switches, restored
// states and walks): the volumes of the scene's objects (FieldVolumes), the obstacles among them
// given to the terrain boundary, and the leader's own volume around its current body; then
// refreshed. Nothing of an earlier scene or body is kept.
void RebuildBoundingVolumes(CGameMain& game);
// The per-step refresh: the object volumes and the leader's volume follow their bodies, the
// terrain boundary gets the enabled obstacles and the party the scene as it stands now. Without
// a scene world, as ClearBoundingVolumes.
void RefreshBoundingVolumes(CGameMain& game);
// The game's leader body names the current leader's body again: the party's, or the separate
// one of the kinds that have one (after the battle's item window made the party's the leader).
void NameLeaderBody(CGameMain& game);
// The scene goes: its object volumes, the pick's candidates, the terrain boundary (its walls and
// obstacles) and what the party tests against are dropped; the leader's volume stays with him.
void ClearBoundingVolumes(CGameMain& game);
// The field step's fade of the leader: his opacity follows the play camera's distance from
// him (see FollowCamera::GetLeaderAlpha). Nothing before the camera follows him.
void FadeLeaderByCamera(CGameMain& game);

// The item callbacks the battle borrows through its agency. The selected item is the one
// handed over in the last screen while it is held, in every battle until then; the battle's
// own item window, which hands nothing over, leaves it so. Using its last one up ends it.
// Suspends the battle, makes the party's body the leader and opens the item window.
void OpenBattleItemWindow(CGameMain& game);
// Adds to the party's items (any free slot).
void AddBattleItem(CGameMain& game, int type, int id, int count);
// How many of the selected item the party holds; 0 with none selected.
int SelectedBattleItemCount(const CGameMain& game);
// The selected item's id; -1 with none selected.
int SelectedBattleItemId(const CGameMain& game);
// The selected item's own picture, named in its record; empty with none selected.
std::string SelectedBattleItemPicture(const CGameMain& game);
// Uses up `count` of the selected item; the pool's slots are numbered again once it is gone.
void UseSelectedBattleItem(CGameMain& game, int count);

}  // namespace game
