/*
 * Runs what the leader can touch in the field. ProximityScan starts a talk with an NPC close
 * enough or facing him, and otherwise collects the cursor pick candidates. Click and FlipClick act
 * on the last pick. OnWalked counts steps, rolls random encounters, takes exits, starts walk-in
 * area triggers and decides whether encounters stay on. Rescan rebuilds the trigger lists from the
 * current scene, and the other methods index the scene's triggers through those lists. Scene
 * switches apply at once when the scene has the matching NPC dummy and are otherwise queued on the
 * game object for ApplyPendingSwitches.
 */
#include "game/flow/field_interactions.h"

#include <algorithm>
#include <cmath>

#include "game/components/geometry.h"
#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/data/msoul_resource.h"
#include "game/flow/cd_music.h"
#include "game/flow/field_input.h"
#include "game/flow/force_feedback_mouse.h"
#include "game/flow/game_object.h"
#include "game/flow/follow_camera.h"
#include "game/flow/scene_behaviours.h"
#include "game/interface/game_ui_controller.h"
#include "game/world/automap.h"
#include "game/world/npc_actor.h"
#include "game/world/scene_animation_player.h"
#include "game/world/scene_data.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"
#include "game/world/world_entry_flags.h"
#include "platform/debug_trace.h"
#include "platform/random.h"

namespace game {
namespace {

constexpr int kInteractionTalkAction = 2;
constexpr int kInteractionApproachMode = -2;
constexpr int kInteractionLookMode = 14;
constexpr int kInteractionInputOff = 2;
constexpr int kInteractionMoverObject = 251;
constexpr int kInteractionMoverPaid = 1036;
constexpr int kInteractionMoverUnpaid = 1031;
constexpr int kInteractionMoverFee = 500;
constexpr int kInteractionKeyItemKind = 6;
constexpr int kInteractionMoneyKind = 9;
constexpr int kInteractionEventKind = 10;
constexpr int kInteractionObjectEventKind = 11;
constexpr int kInteractionEventStride = 256;
constexpr int kInteractionAutomapHidden = 2;

void InteractionRegionQuad(const QuadRegion& region, float* quad) {
  std::copy(region.corners.begin(), region.corners.end(), quad);
  quad[8] = region.zMin;
  quad[9] = region.zMax;
}

bool InteractionPointInRegion(const QuadRegion& region, const float* point) {
  float quad[kQuadRegionFloats];
  InteractionRegionQuad(region, quad);
  return PointInQuadPrism(point, quad);
}

// The animated objects an area links that the world has.
std::vector<int> InteractionLinkedParts(const SceneWorld& world, const SceneTrigger& area) {
  std::vector<int> parts;
  // Slots holding the not-linked marker and indices past the world's animated list are left out,
  // so callers can index Animated() without further checks.
  for (const int part : area.animatedIndex)
    if (part != kTriggerNotLinked && part < static_cast<int>(world.Animated().size())) parts.push_back(part);
  return parts;
}

// The box sound of a part's sound number (its play-mode byte / 32).
const char* InteractionBoxSound(int number) {
  // Example: a play-mode byte of 70 gives 70 / 32 = 2, "stone"; numbers 0, 4 and 7 fall to the
  // default box sound.
  switch (number) {
    case 1: return "wood.wav";
    case 2: return "stone";
    case 3: return "stone1";
    case 5: return "stone_broke";
    case 6: return "snake";
    default: return "OpenBox.wav";
  }
}

}  // namespace

void EncounterTable::SetEnemies(const std::vector<int>& ids) {
  enemyIds.clear();
  for (int id : ids) {
    // The list stops at the first zero id or once it holds kMaxEnemyIds ids; any later ids are
    // ignored.
    if (id == 0 || static_cast<int>(enemyIds.size()) == kMaxEnemyIds) break;
    enemyIds.push_back(id);
  }
}

bool RollEncounter(EncounterTable& table, int& steps, int factor) {
  // Encounters are rolled only once the steps pass the threshold, and any roll, successful or not,
  // resets the steps to 0.
  if (!table.Enabled() || steps <= table.stepThreshold) return false;
  steps = 0;
  // Example: a draw of 16383 gives 1638300 / 32767 = 49, so with rate 10 and factor 1 (limit 10)
  // no battle starts.
  const int roll = platform::rand() * 100 / 32767;
  if (roll >= table.rate * factor) return false;
  // The count is clamped to at least 1 and at most kMaxDrawn before truncation. Example:
  // countFactor 100 and a draw of 32767 give about 15.
  const double drawn = platform::rand() * (table.countFactor * 15.0) * 3.051851e-7;
  table.drawnCount = static_cast<int>(std::clamp(drawn, 1.0, static_cast<double>(EncounterTable::kMaxDrawn)));
  const int ids = static_cast<int>(table.enemyIds.size());
  for (int i = 0; i < table.drawnCount; ++i)
    table.drawn[static_cast<std::size_t>(i)] = table.enemyIds[static_cast<std::size_t>(platform::rand() * ids / 32768)];
  return true;
}

FieldInteractions::FieldInteractions(CGameMain& game) : game_(&game) {}

SceneWorld* FieldInteractions::World() const {
  return game_->currentScene && game_->currentScene->world ? game_->currentScene->world.get() : nullptr;
}

std::span<const std::uint8_t> FieldInteractions::NpcTable() const {
  return game_->msoulResource ? game_->msoulResource->Table(kMsoulNpcTable).bytes : std::span<const std::uint8_t>();
}

void FieldInteractions::Rescan() {
  SceneWorld* world = World();
  // Without a world the lists are emptied and no areas are marked used; each scene trigger gets
  // one used flag.
  lists = world ? ScanFieldTriggers(*world, NpcTable()) : FieldTriggerLists{};
  usedAreas.assign(world ? world->Scene().triggers.size() : 0, false);
  stageHasEncounterAreas = !lists.encounterAreas.empty();
  // A stage with encounter areas starts with encounters off until OnWalked has decided them from
  // the leader's position.
  if (stageHasEncounterAreas) encountersOn = false;
}

void FieldInteractions::EnterStage() {
  // Clears the area memory so the areas of the new stage can start on first entry.
  currentArea = -1;
  enteredAreas.clear();
}

// Rebuilds every field from the constructor while keeping the same game object.
void FieldInteractions::Reset() { *this = FieldInteractions(*game_); }

int FieldInteractions::ProximityScan() {
  // NPCs walk, and switches and events turn them on and off between scans.
  RefreshBoundingVolumes(*game_);
  SceneWorld* world = World();
  candidates.Clear();
  // While an interaction is busy or no world is loaded, the candidates stay empty and nothing
  // starts.
  if (busy || !world) return 0;
  float leader[3];
  game_->party.GetLeaderPlacement(leader, nullptr);
  for (int index : lists.npcs) {
    const NpcActor& actor = world->Actor(index);
    if (!IsWorldEntryActive(actor.Flags())) continue;
    const std::array<float, 3>& at = actor.Position();
    const float offset[2] = {at[0] - leader[0], at[1] - leader[1]};
    const float distance = std::sqrt(offset[0] * offset[0] + offset[1] * offset[1]);
    // An NPC in talk reach starts at once; between talk and facing reach it starts only when its
    // facing points at the leader within the facing cosine. A zero distance or zero-length facing
    // never passes the facing test.
    bool starts = distance < kNpcTalkReach;
    if (!starts && distance < kNpcFacingReach && distance > 0.0f) {
      const std::array<float, 3>& facing = actor.Facing();
      const float length = std::sqrt(facing[0] * facing[0] + facing[1] * facing[1]);
      starts = length > 0.0f && (facing[0] * offset[0] + facing[1] * offset[1]) / (length * distance) > kNpcFacingCosine;
    }
    if (starts) {
      // The first NPC in list order that qualifies wins, and the pick candidates are not collected
      // in that scan.
      StartNpcInteraction(index, true);
      return 1;
    }
  }
  CollectPickCandidates(leader);
  return 0;
}

void FieldInteractions::StartNpcInteraction(int index, bool withBody) {
  SceneWorld* world = World();
  if (!world || index < 0 || index >= world->ActorCount()) return;
  NpcActor& actor = world->Actor(index);
  const NpcKind kind = NpcKindOf(actor, NpcTable());
  // NPC kinds 'i' and 'j' start look mode instead of a talk: the camera swings to the actor ('j'
  // from behind) and all field input is unbound.
  if (kind.letter == 'i' || kind.letter == 'j') {
    game_->mode = kInteractionLookMode;
    busy = 1;
    lookTarget = index;
    FollowCamera* camera = game_->currentScene ? game_->currentScene->followCamera.get() : nullptr;
    if (camera) camera->StartSwing(actor.Node(), kind.letter == 'j' ? 1 : 0);
    UnbindAll();
    return;
  }
  // The mover object, once arrived, starts one of two events depending on whether the party holds
  // at least 500 money, then halts the mover.
  if (kind.id == kInteractionMoverObject && game_->specials->MoverArrived()) {
    const int event = game_->GetMoney() < kInteractionMoverFee ? kInteractionMoverUnpaid : kInteractionMoverPaid;
    game_->TriggerEvent(kSceneEventKind, game_->SceneEventNumber(event));
    game_->specials->HaltMover();
    return;
  }
  game_->talkingNpcObject = kind.id;
  // Without a body (a person pick) only the NPC object number is recorded; with one, the actor's
  // placement and action are saved on the game object before it is held, turned to the leader and
  // set to the talk action.
  if (withBody) {
    float leader[3];
    game_->party.GetLeaderPlacement(leader, nullptr);
    game_->talkingNpc = &actor;
    game_->talkingNpcPlacement.position = actor.Position();
    game_->talkingNpcPlacement.direction = actor.Facing();
    game_->talkingNpcAction = actor.Action();
    actor.SetHeld();
    actor.FaceToward(leader);
    actor.SetAction(kInteractionTalkAction, 1);
    game_->party.SetMoveState(kPartyStand);
  }
  // Approach mode plus the talk key set keep the party from stepping while the talk starts.
  game_->mode = kInteractionApproachMode;
  game_->music->PlaySound("TalkToNpc.wav");
  TheForceMouse().Play(50000, 5, 100);
  game_->SetFieldInput(kInteractionInputOff);
  BindTalkKeys();
}

void FieldInteractions::Click() {
  switch (cursorKind) {
    case kPickBox:
    case kPickOtherBox: OpenBox(pickedIndex); break;
    case kPickNpc: StartNpcInteraction(pickedIndex, true); break;
    case kPickPerson: StartNpcInteraction(pickedIndex, false); break;
    case kPickClickArea: WorkClickArea(pickedIndex); break;
    // A single click on a flip only plays the sound; the object opens through FlipClick on the
    // slow double click's release.
    case kPickFlip: game_->music->PlaySound("flip.wav"); break;
    default: break;
  }
}

void FieldInteractions::FlipClick() {
  if (cursorKind != kPickFlip) return;
  game_->music->PlaySound("flip.wav");
  OpenBox(pickedIndex);
}

int FieldInteractions::OpenBox(int part) {
  SceneWorld* world = World();
  if (!world || part < 0 || part >= static_cast<int>(world->Animated().size())) return 0;
  const AnimatedEntry& entry = world->Animated()[static_cast<std::size_t>(part)];
  const SceneAnimation* animation = entry.animation;
  // A part already playing, a once-only part whose repeats are used, or a part whose key item the
  // party lacks returns 0 without sound.
  if (!animation || entry.state == kAnimatedPlaying) return 0;
  if (entry.state == kAnimatedRepeatsUsed && animation->repeatKind == kSceneRepeatOnce) return 0;
  if (animation->keyNumber && !game_->MatchGivenItem(kInteractionKeyItemKind, animation->keyNumber)) return 0;
  const std::string& name = world->Object(entry.objectIndex).name;
  // Objects whose name has '1' as the second-last character open silently; names shorter than two
  // characters always play the sound.
  if (name.size() < 2 || name[name.size() - 2] != '1')
    game_->music->PlaySound(InteractionBoxSound(animation->playMode / 32));
  const SceneAnimation* contents = world->TriggerSwitch(part);
  // Rescans after switching because the opened part changes what is in reach.
  ProximityScan();
  if (!contents) return 1;
  std::vector<GiveEntry> entries;
  // The item count is the low bits of the contents' links; each item's first, id and second become
  // a give entry's kind, id and count.
  for (int i = 0; i < (contents->links & kSceneLinkItemMask); ++i) {
    const SceneAnimationItem& item = contents->items[static_cast<std::size_t>(i)];
    entries.push_back({item.first, item.id, static_cast<std::int8_t>(item.second)});
  }
  GiveOrTake(entries);
  return 1;
}

void FieldInteractions::WorkClickArea(int trigger) {
  SceneWorld* world = World();
  if (!world || trigger < 0 || trigger >= static_cast<int>(world->Scene().triggers.size())) return;
  const SceneTrigger& area = world->Scene().triggers[static_cast<std::size_t>(trigger)];
  bool moved = false;
  for (const int part : InteractionLinkedParts(*world, area)) {
    const std::uint8_t before = world->Animated()[static_cast<std::size_t>(part)].state;
    world->TriggerSwitch(part);
    // Records whether any linked part changed state, so a switch area sounds only when something
    // moved.
    moved |= world->Animated()[static_cast<std::size_t>(part)].state != before;
  }
  switch (area.kind) {
    case kSceneTriggerSwitch:
      if (moved) game_->music->PlaySound("stone.wav");
      break;
    case kSceneTriggerDrop:
      // A drop area always sounds and makes the party fall, whether or not any part moved.
      game_->music->PlaySound("stone.wav");
      game_->party.Fall();
      break;
    case kSceneTriggerAuto:
      game_->TriggerEvent(kSceneEventKind, game_->SceneEventNumber(area.value));
      break;
    case kSceneTriggerTalk:
      game_->StartObjectEvents(area.value);
      break;
    default:
      break;
  }
  // The area is marked used even when no part moved and no event started.
  if (static_cast<std::size_t>(trigger) < usedAreas.size()) usedAreas[static_cast<std::size_t>(trigger)] = true;
}

bool FieldInteractions::TriggerAccepts(int trigger) {
  // Expects a loaded world and an index inside the scene's triggers, which RunAreaTriggers
  // ensures. Areas other than auto and talk always accept.
  const SceneTrigger& area = World()->Scene().triggers[static_cast<std::size_t>(trigger)];
  switch (area.kind) {
    case kSceneTriggerAuto: return game_->TriggerEvent(kSceneEventKind, game_->SceneEventNumber(area.value)) != 0;
    case kSceneTriggerTalk: return game_->StartObjectEvents(area.value) != 0;
    default: return true;
  }
}

void FieldInteractions::RunAreaTriggers(const float* leader) {
  const std::vector<SceneTrigger>& triggers = World()->Scene().triggers;
  const auto holdsLeader = [&](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < triggers.size() &&
           InteractionPointInRegion(triggers[static_cast<std::size_t>(index)].region, leader);
  };
  // An area the leader has left may start again once he comes back into it.
  std::erase_if(enteredAreas, [&](int index) { return !holdsLeader(index); });
  for (int index : lists.triggerAreas) {
    // The current area never restarts, even after the leader leaves it, until another area starts
    // or the stage changes.
    if (index == currentArea || std::find(enteredAreas.begin(), enteredAreas.end(), index) != enteredAreas.end() ||
        !holdsLeader(index))
      continue;
    // An area whose event refuses is not remembered, so it is tried again on the next step; at
    // most one area starts per step.
    if (TriggerAccepts(index)) {
      currentArea = index;
      enteredAreas.push_back(index);
      SwitchWalkedInParts(triggers[static_cast<std::size_t>(index)]);
      return;
    }
  }
}

void FieldInteractions::SwitchWalkedInParts(const SceneTrigger& area) {
  SceneWorld& world = *World();
  for (const int part : InteractionLinkedParts(world, area)) {
    world.TriggerSwitch(part);
    world.Animated()[static_cast<std::size_t>(part)].stopAtKey = 1;
  }
}

void FieldInteractions::DecideEncounterAreas(const float* leader) {
  const std::vector<SceneTrigger>& triggers = World()->Scene().triggers;
  const auto ranOnce = [this](int event) { return EventRuns(event) == 1; };
  for (int index : lists.encounterAreas) {
    const SceneTrigger& area = triggers[static_cast<std::size_t>(index)];
    int first = 0, second = 0;
    // Only areas that hold the leader and whose name yields the two event numbers are considered.
    if (!InteractionPointInRegion(area.region, leader) || !ReadEncounterAreaNumbers(area.name, &first, &second)) continue;
    // A first number of 0, or a first event run exactly once, keeps encounters on; a second event
    // run exactly once turns them off. Otherwise the next area is checked, and with no deciding
    // area encounters end up off.
    if (first == 0 || ranOnce(first)) return;
    if (ranOnce(second)) break;
  }
  encountersOn = false;
}

bool FieldInteractions::StartEncounter() {
  // Encounters need field mode 0, the stage's encounters on, the leader not blocking them and bit
  // 0 of the debug word clear.
  if (game_->mode != 0 || !encountersOn || game_->encountersOffByLeader || (game_->debugWord & 1)) return false;
  if (!RollEncounter(encounter, stepCount, game_->party.encounterFactor)) return false;
  GameUICloseScreen();
  game_->StartBattle(0, 0);
  return true;
}

void FieldInteractions::OnWalked() {
  SceneWorld* world = World();
  if (!world) return;
  // The step is counted before the roll, so RollEncounter sees this step too.
  ++stepCount;
  // A battle that starts ends the step's checks; no exit or area trigger runs on that step.
  if (StartEncounter()) return;
  float leader[3];
  game_->party.GetLeaderPlacement(leader, nullptr);
  MScene& scene = *game_->currentScene;
  std::string exit;
  int entry = 0;
  // An exit to a stage the data lacks is walked through like open ground (the player is told
  // once why it refused).
  if (scene.FindPortalAt(&exit, &entry, leader) && game_->ChangeStageAtExit(exit + ".SB", entry)) return;
  if (scene.portalMarkers) scene.portalMarkers->UpdateNearby(leader);
  RunAreaTriggers(leader);
  if (stageHasEncounterAreas) {
    // Encounters are switched on before the decision, so DecideEncounterAreas only needs to turn
    // them off, and its result holds for the next step's roll.
    encountersOn = true;
    DecideEncounterAreas(leader);
  }
}

void FieldInteractions::GiveOrTake(const std::vector<GiveEntry>& entries) {
  std::vector<GiveEntry> given;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const GiveEntry& entry = entries[i];
    // The first entry is always handled; each later entry of kind 9 or below is dropped when the
    // random draw is 16383 or less.
    if (entry.kind <= 9 && i > 0 && platform::rand() <= 16383) continue;
    switch (entry.kind) {
      case kInteractionMoneyKind:
        // Money is given at ten times the count, e.g. 5 gives 50; zero or negative counts give
        // nothing.
        if (entry.count > 0) game_->ChangeMoney(1, entry.count * 10);  // with its own sound and notice
        break;
      case kInteractionEventKind:
        // The event number packs the count as the high part: id 3 with count 2 gives 3 + 2 * 256 =
        // 515.
        game_->TriggerEvent(kSceneEventKind, game_->SceneEventNumber(entry.id + entry.count * kInteractionEventStride));
        break;
      case kInteractionObjectEventKind:
        game_->StartObjectEvents(entry.id + entry.count * kInteractionEventStride);
        break;
      default:
        // Unknown items and zero counts are skipped; negative counts remove that many, positive
        // ones go to the item pool and a notice.
        if (!g_gameDataBase.FindItemDef(entry.kind, entry.id) || entry.count == 0) break;
        if (entry.count < 0) {
          game_->ChangeItem(entry.kind, entry.id, 2, -entry.count);
          break;
        }
        game_->itemPool->AddItem(entry.kind, entry.id, entry.count, -1);
        given.push_back(entry);
        break;
    }
  }
  // The find sound plays once for the whole batch, and only when something was given.
  if (given.empty()) return;
  game_->music->PlaySound("findbox.wav");
  for (const GiveEntry& entry : given) game_->ShowItemNotice(entry.kind, entry.id, entry.count);
}

bool FieldInteractions::HasSwitch(int n) const {
  SceneWorld* world = World();
  if (!world) return false;
  for (int i = 0; i < world->ActorCount(); ++i) {
    const SceneDummy* dummy = world->Actor(i).Dummy();
    // A switch exists only where some actor carries a dummy with that NPC number.
    if (dummy && dummy->npcNumber == n) return true;
  }
  return false;
}

void FieldInteractions::ApplySwitch(int n, bool on) {
  SceneWorld* world = World();
  for (int i = 0; i < world->ActorCount(); ++i) {
    const NpcActor& actor = world->Actor(i);
    if (!actor.Dummy() || actor.Dummy()->npcNumber != n) continue;
    // Only the first actor with the number is compared; when its active state differs from the
    // wanted one, the event runner's switch bit is toggled to match.
    if (IsWorldEntryActive(actor.Flags()) != on) game_->eventRunner->ToggleSwitch(n);
    break;
  }
  world->EnableNpcActor(n, on);
}

void FieldInteractions::SetSceneSwitch(int n, bool on) {
  // Switch numbers of 0 or below are ignored.
  if (n <= 0) return;
  if (HasSwitch(n)) {
    ApplySwitch(n, on);
    // A switch in the scene changes the NPCs, so the trigger lists, bounding volumes and proximity
    // candidates are rebuilt at once.
    Rescan();
    RebuildBoundingVolumes(*game_);
    ProximityScan();
    return;
  }
  std::vector<std::pair<int, int>>& pending = game_->pendingSwitches;
  const auto same = std::find_if(pending.begin(), pending.end(), [n](const auto& p) { return p.first == n; });
  // An unknown switch is queued: a queued number only has its state replaced, and new numbers
  // beyond kMaxPendingSwitches are dropped.
  if (same != pending.end()) same->second = on ? 1 : 0;
  else if (static_cast<int>(pending.size()) < kMaxPendingSwitches) pending.emplace_back(n, on ? 1 : 0);
}

void FieldInteractions::ApplyPendingSwitches() {
  if (!World()) return;
  // Switches whose NPC is now in the scene are applied and removed from the queue; the rest stay
  // queued. Nothing is rescanned here.
  std::erase_if(game_->pendingSwitches, [this](const std::pair<int, int>& pending) {
    if (!HasSwitch(pending.first)) return false;
    ApplySwitch(pending.first, pending.second != 0);
    return true;
  });
}

void FieldInteractions::CycleAutomap() {
  // Cycles 0, 1, 2; display 2 hides the automap and the other two are view modes.
  automapDisplay = (automapDisplay + 1) % 3;
  ShowAutomap(automapDisplay);
}

void FieldInteractions::ReapplyAutomap() { ShowAutomap(automapDisplay); }

void FieldInteractions::ShowAutomap(int display) {
  CAutomap* automap = game_->currentScene ? game_->currentScene->automap.get() : nullptr;
  if (!automap) {
    platform::debugTrace("Automap display: no scene automap\n");
    return;
  }
  if (display == kInteractionAutomapHidden) {
    automap->Show(0);
    return;
  }
  automap->SetViewMode(display);
  automap->Show(1);
}

int FieldInteractions::EventRuns(int event) const { return game_->eventRunner->RunCountOf(event); }

int FieldInteractions::FrameCheck(int x, int y) {
  // A started NPC interaction ends the check; the cursor pick only runs when none started, and
  // reports 1 when it found something.
  if (ProximityScan()) return 1;
  return CursorPick(x, y) != kPickNone ? 1 : 0;
}

void FieldInteractions::ClearPick() {
  // Clears the busy state, the look target and the pick, so the next scan and pick start from
  // nothing.
  busy = 0;
  lookTarget = -1;
  cursorKind = kPickNone;
  pickedIndex = -1;
}

}  // namespace game
