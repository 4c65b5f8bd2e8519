// The common base of every battle participant, the enemies and the heroes: a battle creature
// model bound to a soul and to the battle system, its place and facing, its status bits, a list
// of countdown timers whose keys share the status word, and the table of battle actions it can
// perform, which it turns into requests on the creature.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/qx_scene.h"
#include "game/battle/fighter_message.h"
#include "game/components/battle_action.h"
#include "game/components/see_through.h"

namespace game {

class CBattleSys;
class CGDManSoul;
class CGrenholt;
struct BattleActionSet;

class CFightingMan {
 public:
  // Status bits of `statusFlags` (timer keys share the word).
  static constexpr int kOutOfFight = 0x2;
  static constexpr int kAttacking = 0x4;
  static constexpr int kLockedAfterHit = 0x8;  // the hero's
  static constexpr int kParalysed = 0x200;
  static constexpr int kDisarmed = 0x400;
  static constexpr int kEscaped = 0xB000;
  // Timer keys.
  static constexpr int kTimerWait = 0x20;
  static constexpr int kTimerIdle = 0x100;
  static constexpr int kTimerPrepare = 0x800;
  static constexpr int kTimerResume = 0x2000;
  static constexpr int kTimerReleaseCooldown = 0x10000;
  static constexpr int kTimerCureCooldown = 0x80000;
  static constexpr int kTimerLying = 0x800000;
  // The body radius every fighter gets.
  static constexpr float kBodyRadius = 20.0f;
  // Action directions.
  static constexpr int kDirectionBackward = 2;
  static constexpr int kDirectionLeft = 4;
  static constexpr int kDirectionRight = 8;
  // The stand action every model owns.
  static constexpr int kStandAction = 11;
  // Words of a battle action record this base reads.
  static constexpr std::size_t kWordStartKind = 3;
  static constexpr std::size_t kWordEffect = 4;
  static constexpr std::size_t kWordStartFrame = 5;
  static constexpr std::size_t kWordEndFrame = 6;
  static constexpr std::size_t kWordDirection = 2;
  static constexpr std::size_t kWordAnimationRow = 9;
  static constexpr std::size_t kWordFirstPlaceholder = 10;
  static constexpr std::size_t kWordLastPlaceholder = 13;
  static constexpr std::size_t kWordFirstKeyFrame = 13;
  static constexpr std::size_t kWordKeyFrameCount = 21;

  struct Timer {
    int key = 0;  // a bit mask
    int ticks = 0;
  };

  CFightingMan();
  virtual ~CFightingMan();
  CFightingMan(const CFightingMan&) = delete;
  CFightingMan& operator=(const CFightingMan&) = delete;

  // ---- Virtual operations ----
  // Zeroes the loaded word, class, status, frozen and hold words, place, facing, ranges,
  // radius and hit side, and forgets creature and soul (it deletes nothing).
  virtual void Init();
  // Clears the status word and removes every timer.
  virtual void Release();
  // Takes the creature and keeps battle and soul; loads the action table and builds the box mesh.
  virtual int Attach(CBattleSys* battle, std::unique_ptr<CGrenholt> creature, CGDManSoul* soul);
  // Keeps the battle; the fighters load their soul and model here. 1.
  virtual int Load(CBattleSys* battle, int id);
  // 0 while frozen; else place and facing from the creature, timers counted down (expired
  // ones removed with their bits cleared from the status word), box corners refreshed; 1.
  virtual int Tick(int ticks);
  // Requests the action on the creature with its start kind chosen by the creature's state;
  // 0 when the fighter lacks the action.
  virtual int PerformAction(int id);
  virtual void GetHoldInfo(int* value, int* valid) = 0;
  virtual int PlayStand() { return 0; }
  virtual int ChangeHP(int delta, int* applied) = 0;
  // Fills a message of the type; 0 for a type the fighter does not send.
  virtual int MakeMessage(int type, FighterMessage& message) = 0;
  virtual int ReceiveMessage(const FighterMessage& message) = 0;
  virtual int GetAttackPower() { return 0; }

  // ---- Model ----
  // A creature from the model file in "creature\battle", attached to the battle's society,
  // with its shadow on (kind 1) and its action id from the battle agency's model flags (the
  // kind of shadow the game's settings choose); then the box mesh and the action table. 0 when
  // there is no battle or the model does not load.
  int CreateModel(const std::string& name);
  // A model file's path in the game's form ("creature\battle\Slime.MCB").
  static std::string ModelPath(const std::string& file);
  // Whether the model file is there and reads whole, as CreateModel would read it; nothing is
  // built, so a battle can ask before it changes anything.
  static bool ModelFileReads(const std::string& file);
  // Destroys the box mesh, takes the creature out of the society and deletes it (and with it
  // whether it was see-through); 1.
  int FreeModel();
  // The model file name without its extension; empty without a creature.
  std::string GetModelName() const;
  // Looks the fighter's action set up (the soul's id; id 1 with form 2 uses set 3, id 2 with
  // form 4 set 4), copies its transitions and actions and resolves the frame placeholders.
  void LoadActionTable();
  // The set key of a soul id and its form word.
  static int ActionSetKey(int soulId, int form);
  // Resolves the zero and negative placeholders of words 10-13 from the animation-table row
  // that word 9 names (row words a1, a2, a4, a5); a row outside the table leaves them.
  void ResolvePlaceholders(BattleActionWords& words) const;

  // ---- Timers (keys share the status word) ----
  // Key 0 -> 0. Entries sharing a bit take the ticks (mode 1) or add them (mode 2); a new
  // entry is always appended. 1.
  int SetTimer(int key, int ticks, int mode);
  // Mask 0 -> 0; removes every entry sharing a bit; 1.
  int RemoveTimers(int mask);
  // Key 0 -> -1; the ticks of the first entry whose key equals key; -1 when none.
  int GetTimer(int key) const;

  // ---- Actions and state ----
  // Freezes (flag 0) or thaws the fighter and its creature.
  void SetActive(int flag);
  bool HasAction(int id) const { return actions.count(id) != 0; }
  // The record's direction code (2 backward, 4 and 8 the sides, 0 none); 0 without the action.
  int GetActionDirection(int id) const;
  // End frame - start frame + 1 of the creature's current action.
  int ActionFrameCount() const;
  // End frame - current frame of the creature's current action.
  int FramesLeft() const;
  // 0 when out of the fight or paralysed, else whether the creature's action still plays.
  int IsActing() const;
  int PlayStandNow() { return PerformAction(kStandAction); }
  // The facing's x and y turned by the current action's direction (z 0).
  void DirectionOfAction(float* out) const;
  // Within both radii, and the action's direction points at the other (dot above 0.24).
  int InAttackRange(const CFightingMan& other) const;
  // The world box of the creature's body, its lowest and highest corner: its part meshes' boxes
  // together (its own node is only a marker at its feet); false without parts.
  bool BodyBox(float* low, float* high) const;
  // The middle of that box; none without parts.
  std::optional<std::array<float, 3>> BodyMiddle() const;
  // position + distance x forward at the body box's middle height; outForward = -forward.
  void PointAhead(float* out, float* outForward, float distance) const;
  void SetRanges(float bodyRadius, float r1, float r2, float r3);
  // The action record's key frame, -1 without the action or outside its list.
  int KeyFrameOf(int action, int index) const;
  // The third word of the action's record, 0 without it.
  int ActionWord(int action) const;
  // Starts the effect set "<model>e<current action's effect, 3 digits>" on the creature.
  void StartMoveEffect();

  // ---- Hit points and geometry ----
  void GetHP(int* hp, int* maxHp) const;
  bool IsWeak() const;
  bool IsParalysed() const;
  float DistanceTo(const CFightingMan& other) const;
  // Signed degrees between the facing and the direction to the other (negative when the
  // cross product's z is below 0).
  float AngleTo(const CFightingMan& other) const;
  // Each limit given (non-null) holds: distance not above, signed angle not above.
  bool IsWithin(const CFightingMan& other, const float* maxDistance, const float* maxAngle) const;

  CGrenholt* Creature() const { return creature.get(); }
  QxNodeHandle ModelNode() const;
  // The model's rigid and morphing part meshes: what a viewport pick can find of the fighter.
  std::vector<QxNodeHandle> PartMeshes() const;

  // ---- State (read and written by the battle, the control states and the behaviours) ----
  int loaded = 0;      // 1 after loading; the hero kind for the heroes (0x10000, 0x20000)
  int fightClass = 0;  // 0 bare-handed, 1 armed, 2 thrower; the approach kind for the hero
  int statusFlags = 0;
  int mode = 0;  // the hero mode
  CBattleSys* battle = nullptr;
  int frozen = 0;
  int holdState = 0;
  std::array<int, 3> holdWords{};
  std::array<float, 3> position{};
  std::array<float, 3> facing{};
  std::array<float, 3> rangeValues{};
  float radius = 0.0f;
  int hitSide = 0;
  int holdValue = 0;
  std::unique_ptr<CGrenholt> creature;
  CGDManSoul* soul = nullptr;
  QxNodeHandle boxMesh = 0;
  int boxMeshWord = 0;
  // Whether the creature is see-through as it stands between the battle camera's eye and the
  // fighter the shot is of (the creature's own, so it goes with the creature).
  HeldSeeThrough seeThrough;
  std::vector<Timer> timers;
  std::vector<BattleActionTransition> transitions;
  std::map<int, BattleActionWords> actions;

 protected:
  // The box mesh around the creature's world box, under its node, opacity 0.1, hidden.
  void BuildBoxMesh();
  void DestroyBoxMesh();
  void RefreshBoxMesh();
  // The record of the creature's current action in the typed form the creature plays.
  static BattleAction ToCreatureAction(const BattleActionWords& words, int startKind,
                                       const BattleActionTransition* link);

 private:
  const BattleActionTransition* FindTransition(int from, int to) const;
};

}  // namespace game
