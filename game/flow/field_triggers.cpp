/*
 * Sorts a loaded scene's actors, animated objects and trigger areas into the index lists of
 * FieldTriggerLists, choosing each list by a name prefix or by the kind letter of the actor's
 * NPC-table id. ScanFieldTriggers walks the three collections in turn, each through its own
 * sorter, and every sorter appends to the shared lists, so each list keeps its collection's order.
 * FieldTriggerDecimal is the one digit reader for NPC ids, body-group numbers and encounter
 * numbers alike. Sorting a hidden object also changes the world: its node is hidden and its world
 * entry disabled.
 */
#include "game/flow/field_triggers.h"

#include <cctype>
#include <cstring>

#include "engine/scene/qx_scene.h"
#include "game/data/msoul_resource.h"
#include "game/world/npc_actor.h"
#include "game/world/scene_animation_player.h"
#include "game/world/scene_data.h"
#include "game/world/scene_world.h"
#include "game/world/world_entry_flags.h"

namespace game {
namespace {

constexpr std::string_view kFieldBoxPrefix = "_CHK";
constexpr std::string_view kFieldHiddenPrefix = "_WWW";
constexpr std::string_view kFieldDoorPrefix = "_hitdoor";
constexpr std::string_view kFieldClickAreaPrefix = "$CHK";
// This prefix also starts with the click-area prefix, so SortFieldArea must test it only after
// that one has matched.
constexpr std::string_view kFieldBodyGroupPrefix = "$CHKBody";
constexpr std::string_view kFieldEncounterPrefix = "$FB";
// Positions of the two four-digit numbers in an encounter name: one character follows the
// three-character prefix and one more separates the numbers, so "$FB_1234_5678" gives 1234 and
// 5678.
constexpr std::size_t kFieldEncounterFirstAt = 4;
constexpr std::size_t kFieldEncounterSecondAt = 8;
constexpr std::size_t kFieldEncounterDigits = 4;

// The decimal of up to `digits` characters at `at`; false when none is a digit.
bool FieldTriggerDecimal(std::string_view text, std::size_t at, std::size_t digits, int* out) {
  int value = 0;
  std::size_t used = 0;
  // Reading stops at the first non-digit, at the text's end or after `digits` characters: "12a"
  // read from 0 with 4 digits gives 12.
  while (used < digits && at + used < text.size() && std::isdigit(static_cast<unsigned char>(text[at + used]))) {
    value = value * 10 + (text[at + used] - '0');
    ++used;
  }
  // On failure *out is left untouched, so callers keep their own default, such as NpcKind's id of
  // 0.
  if (used == 0) return false;
  *out = value;
  return true;
}

// n of "$CHKBody<n>_..."; false without digits or without the "_" after them.
bool FieldBodyGroupNumber(std::string_view name, int* group) {
  // The caller has already matched the prefix, so the substr stays within the name.
  const std::string_view rest = name.substr(kFieldBodyGroupPrefix.size());
  const std::size_t end = rest.find('_');
  // One to six digits must come before the '_': "$CHKBody12_arm" gives 12, while "$CHKBody_arm"
  // fails and its area goes into no list.
  if (end == std::string_view::npos || end == 0 || end > 6) return false;
  for (std::size_t i = 0; i < end; ++i)
    if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
  return FieldTriggerDecimal(rest, 0, end, group);
}

// NpcKindOf lower-cases the letter, so an id starting with 'K' also lands among the NPCs.
void SortFieldActor(FieldTriggerLists& lists, int index, char letter) {
  switch (letter) {
    case 'k': lists.npcs.push_back(index); break;
    case 'l': lists.persons.push_back(index); break;
    case 'h': case 'i': case 'j': lists.lookAt.push_back(index); break;
    default: lists.plainObjects.push_back(index); break;
  }
}

void SortFieldPart(FieldTriggerLists& lists, SceneWorld& world, int index) {
  const AnimatedEntry& entry = world.Animated()[static_cast<std::size_t>(index)];
  SceneObject& object = world.Object(entry.objectIndex);
  const std::string_view name = object.name;
  if (name.empty()) return;
  // Name prefixes are tested before the animation, so a "_CHK" object whose animation does not
  // play still counts as a box.
  if (name.starts_with(kFieldBoxPrefix)) {
    lists.boxes.push_back(index);
  } else if (name.starts_with(kFieldHiddenPrefix)) {
    // Hiding happens during the sort itself, so every rescan hides these objects again.
    if (object.node) QxNodeSetVisible(object.node, 0);
    world.Box(entry.objectIndex).flags |= kWorldEntryDisabled;
    lists.hiddenThings.push_back(index);
  } else if (name.starts_with(kFieldDoorPrefix)) {
    lists.doors.push_back(index);
  } else if (entry.animation && (entry.animation->playMode & 0x0F) == kScenePlayNone) {
    lists.switches.push_back(index);
  } else {
    lists.parts.push_back(index);
  }
}

void SortFieldArea(FieldTriggerLists& lists, std::string_view name, int index) {
  if (name.empty()) return;
  if (!name.starts_with(kFieldClickAreaPrefix)) {
    // Every area outside the click prefix is a trigger area, and a "$FB" area is listed a second
    // time, so encounterAreas holds a subset of triggerAreas.
    lists.triggerAreas.push_back(index);
    if (name.starts_with(kFieldEncounterPrefix)) lists.encounterAreas.push_back(index);
    return;
  }
  if (!name.starts_with(kFieldBodyGroupPrefix)) {
    lists.clickAreas.push_back(index);
    return;
  }
  int group = 0;
  // A body-group name with bad digits is dropped; it does not fall back to the click areas.
  if (FieldBodyGroupNumber(name, &group)) lists.bodyGroups[group].push_back(index);
}

}  // namespace

NpcKind NpcKindOf(const NpcActor& actor, std::span<const std::uint8_t> npcTable) {
  NpcKind kind;
  const SceneDummy* dummy = actor.Dummy();
  if (!dummy || dummy->npcNumber == 0) return kind;
  // npcNumber counts from 1, and 0 means no entry: entry n starts (n-1) entries into the table and
  // the id field lies at kNpcIdOffset within it. An entry reaching past the table's end yields no
  // kind.
  const std::size_t at = (static_cast<std::size_t>(dummy->npcNumber) - 1) * kMsoulNpcBytes + kNpcIdOffset;
  if (at + kNpcIdBytes > npcTable.size()) return kind;
  const char* id = reinterpret_cast<const char*>(npcTable.data() + at);
  // strnlen keeps the read inside the field when the id fills it with no terminating zero.
  const std::string_view text(id, strnlen(id, kNpcIdBytes));
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return kind;
  kind.letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  // The number is optional: an id made of a lone letter keeps id 0.
  FieldTriggerDecimal(text, 1, kNpcIdBytes - 1, &kind.id);
  return kind;
}

bool ReadEncounterAreaNumbers(std::string_view name, int* first, int* second) {
  // The second number's four characters must fit, so a shorter name fails even when its first
  // number would read.
  if (name.size() < kFieldEncounterSecondAt + kFieldEncounterDigits) return false;
  int a = 0, b = 0;
  if (!FieldTriggerDecimal(name, kFieldEncounterFirstAt, kFieldEncounterDigits, &a) ||
      !FieldTriggerDecimal(name, kFieldEncounterSecondAt, kFieldEncounterDigits, &b))
    return false;
  *first = a;
  *second = b;
  return true;
}

FieldTriggerLists ScanFieldTriggers(SceneWorld& world, std::span<const std::uint8_t> npcTable) {
  FieldTriggerLists lists;
  for (int i = 0; i < world.ActorCount(); ++i) {
    const NpcActor& actor = world.Actor(i);
    // Only actors are checked for a disabled flag; animated objects and triggers are sorted
    // whatever their state.
    if (actor.Flags() & kWorldEntryDisabled) continue;
    const NpcKind kind = NpcKindOf(actor, npcTable);
    if (kind.letter) SortFieldActor(lists, i, kind.letter);
  }
  for (int i = 0; i < static_cast<int>(world.Animated().size()); ++i) SortFieldPart(lists, world, i);
  const std::vector<SceneTrigger>& triggers = world.Scene().triggers;
  for (int i = 0; i < static_cast<int>(triggers.size()); ++i) SortFieldArea(lists, triggers[static_cast<std::size_t>(i)].name, i);
  return lists;
}

}  // namespace game
