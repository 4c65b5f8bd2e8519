// What the player does with the stage while walking it: NPCs that come near start talking,
// clicks open boxes and work click areas, walking leaves through exits, enters trigger areas
// and meets random encounters; boxes and events give or take items and money; scene switches
// wait in a pending list for the scene that has them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/qx_core.h"
#include "game/flow/field_triggers.h"
#include "game/flow/field_volumes.h"

namespace game {

class CGameMain;
class SceneWorld;
struct SceneTrigger;

// One entry of give-or-take: kind 9 money (x 10), 10 a scene event, 11 object events, others
// an item (kind, id) given (n > 0) or taken (n < 0).
struct GiveEntry {
  int kind = 0;
  int id = 0;
  int count = 0;
};

// A stage's random encounters.
struct EncounterTable {
  static constexpr int kMaxEnemyIds = 9;
  static constexpr int kMaxDrawn = 15;

  // Up to 9 ids, cut at the first 0; enabled when the first is not 0.
  void SetEnemies(const std::vector<int>& ids);
  // Enabled by its ids and by the game's enabled mask.
  bool Enabled() const { return maskOn && !enemyIds.empty(); }

  bool maskOn = true;
  std::vector<int> enemyIds;
  std::array<int, 2> battleStages{};
  int stepThreshold = 0;
  int rate = 0;
  int countFactor = 0;
  std::array<int, kMaxDrawn> drawn{};
  int drawnCount = 0;
};

// The encounter fields of a 120-byte scene-table record, all int16: the enemy ids from byte 34
// (nine, a 0 ends them), the two battle stages (1-based scene-table entries, 0 for none) at 52
// and 54, the step threshold at 56, the rate at 58 and the count factor at 60.
constexpr std::size_t kSceneRecordEnemyIdsOffset = 34;
constexpr std::size_t kSceneRecordBattleStagesOffset = 52;
constexpr std::size_t kSceneRecordStepThresholdOffset = 56;
constexpr std::size_t kSceneRecordRateOffset = 58;
constexpr std::size_t kSceneRecordCountFactorOffset = 60;
// The table of a scene record (drawn enemies cleared, the mask kept); an empty table for a
// record too short to hold the fields.
void ReadSceneEncounters(EncounterTable& table, std::span<const std::uint8_t> record);

// The battle stage of a fight among the table's non-zero stages: for a scripted one the first,
// for a random one either at random (the project's random sequence); 0 when it has none.
int ChooseBattleStage(const EncounterTable& table, bool scripted);

// Whether the encounter happens after `steps` moved steps: past the threshold the count
// restarts and a roll of rand x 100 / 32767 below rate x factor succeeds; then 1..15 enemies are
// drawn from the id list. Uses the project's random sequence.
bool RollEncounter(EncounterTable& table, int& steps, int factor);

// Where a ray (origin + t x direction, t from 0 to `limit`) enters a prism of a convex quad
// region (ten floats: four corners around it in either order, then z minimum and maximum):
// true with the entry t, false when it misses. A ray starting inside enters at 0.
bool RayEntersQuadPrism(const float* origin, const float* direction, const float* quad, float limit, float* entry);

// What the proximity scan leaves for the cursor pick: things within the party's ranges.
struct PickCandidate {
  int index = -1;   // in its list's own numbering (trigger, actor, animated entry, near object)
  QxHandle node = 0;
  const ObjBoundVolume* volume = nullptr;  // for the plain and look-at objects and the persons
};
struct PickCandidates {
  std::vector<PickCandidate> clickAreas;  // node 0
  std::vector<PickCandidate> npcs;        // the NPCs, plain and look-at objects, by their volumes (node 0)
  std::vector<PickCandidate> persons;     // by their volumes (node 0)
  std::vector<PickCandidate> boxes;
  std::vector<PickCandidate> otherBoxes;  // doors, switches and the other parts
  std::vector<PickCandidate> flips;       // the hidden things
  void Clear() { *this = PickCandidates{}; }
};

class FieldInteractions {
 public:
  // Cursor kinds of the pick.
  static constexpr int kPickNone = 0;
  static constexpr int kPickBox = 1;
  static constexpr int kPickOtherBox = 2;
  static constexpr int kPickNearObject = 3;
  static constexpr int kPickNpc = 4;
  static constexpr int kPickPerson = 6;
  static constexpr int kPickClickArea = 7;
  static constexpr int kPickFlip = 8;

  static constexpr float kNpcTalkReach = 60.0f;
  static constexpr float kNpcFacingReach = 140.0f;
  static constexpr float kNpcFacingCosine = 0.81915206f;
  static constexpr int kMaxPendingSwitches = 64;
  static constexpr float kPickNearest = 20.0f;  // NPC volumes nearer to the eye are passed over
  static constexpr float kPickReach = 10000.0f;
  static constexpr int kEventOpeningDoors = 184;  // doors are offered from this event's run
  static constexpr int kEventClosingDoors = 409;  // until this one's

  explicit FieldInteractions(CGameMain& game);

  // Sorts the loaded scene's things again (after a load or a switch).
  void Rescan();
  // A scene is entered: no area of it entered yet (the indices of the last scene's areas mean
  // nothing here). The party re-placed in the scene it stands in keeps the areas it stands in.
  void EnterStage();
  // A new game: nothing of the last game's field left, as the game object had it when built.
  void Reset();
  // Refreshes the bounding volumes first. An enabled NPC below 60 units from the leader, or
  // below 140 facing the leader within 35 degrees, starts its interaction: 1. Else 0 (also
  // while busy), with the candidates for the cursor pick collected.
  int ProximityScan();
  // The cursor pick at a screen point through the scene's follow camera: the kind under it
  // (also kept with the picked index), the mouse pulsed and the cursor set when it changed.
  int CursorPick(int x, int y);
  // The field step's check: the proximity scan and, when it started nothing, the cursor pick at
  // the screen point. 1 when either found something.
  int FrameCheck(int x, int y);
  // Not busy, no look target, nothing picked.
  void ClearPick();
  // The pick along a ray from the camera eye; look mode (15) tries only the look target's own
  // click areas.
  int PickAlongRay(const float* eye, const float* direction);
  void StartNpcInteraction(int actor, bool withBody);
  // The left click in the field by the cursor kind of the last pick.
  void Click();
  // The slow double click on a flip object: its sound, then it opens like a box.
  void FlipClick();
  // 1 when the box opened.
  int OpenBox(int part);
  void WorkClickArea(int trigger);
  // The checks of a step in which the party moved.
  void OnWalked();
  // Kinds above 9 always apply; the others each at rand above 16383, the first always.
  void GiveOrTake(const std::vector<GiveEntry>& entries);
  // Scene switch n (an NPC number) on or off now (the lists and volumes rebuilt, then a
  // proximity scan), or, kept in the game's pending list, when a scene that has it is loaded.
  void SetSceneSwitch(int n, bool on);
  void ApplyPendingSwitches();
  // Tab: shown with mode 0, mode 1, hidden, and around.
  void CycleAutomap();
  // The display Tab chose, shown again when the field comes back from whatever the events ran
  // (a menu or a cut-scene hides the automap meanwhile).
  void ReapplyAutomap();

  int busy = 0;
  int lookTarget = -1;
  int cursorKind = kPickNone;
  int pickedIndex = -1;
  int currentArea = -1;
  // The trigger areas that started as the leader entered them and that he has not left since:
  // standing in them, or in an area overlapping them, starts nothing again.
  std::vector<int> enteredAreas;
  int stepCount = 0;
  int automapDisplay = 2;
  bool encountersOn = true;     // cleared by "$FB" areas and the leader kind
  bool stageHasEncounterAreas = false;
  EncounterTable encounter;
  FieldTriggerLists lists;
  FieldVolumes volumes;
  PickCandidates candidates;
  std::vector<bool> usedAreas;  // one per trigger of the scene

 private:
  SceneWorld* World() const;
  std::span<const std::uint8_t> NpcTable() const;
  bool TriggerAccepts(int trigger);
  void CollectPickCandidates(const float* leader);
  void ShowPickedKind(int kind);
  // The first area the leader stands in that is not the current one, nor one he entered and
  // has not left, and whose action accepts becomes current, and its linked objects move.
  void RunAreaTriggers(const float* leader);
  // Each object the area links starts playing and stops at its next key.
  void SwitchWalkedInParts(const SceneTrigger& area);
  void DecideEncounterAreas(const float* leader);
  bool StartEncounter();
  bool HasSwitch(int n) const;
  void ApplySwitch(int n, bool on);
  // How often the event (by its index) has run.
  int EventRuns(int event) const;
  // Tab's automap display on the scene's automap.
  void ShowAutomap(int display);

  CGameMain* game_;  // never null; a pointer so that Reset can take a fresh state whole
};

}  // namespace game
