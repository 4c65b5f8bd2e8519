// The lists of a loaded scene's things that the field's interactions work with, sorted once
// after every load: NPC actors by the kind letter of their NPC-table id, animated objects (the
// parts) by name, and trigger areas by name.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <vector>

namespace game {

class NpcActor;
class SceneWorld;

// The kind letter and the number of an actor, read from its NPC-table id: the id's first
// character and the decimal after it ("k251": 'k', 251). Letter 0 for an actor without an entry
// or whose id does not start with a letter.
struct NpcKind {
  char letter = 0;
  int id = 0;
};
NpcKind NpcKindOf(const NpcActor& actor, std::span<const std::uint8_t> npcTable);

// The two event numbers of an encounter area "$FB?nnnn?mmmm": characters 5-8 and 9-12. False
// for a name too short to hold them.
bool ReadEncounterAreaNumbers(std::string_view name, int* first, int* second);

struct FieldTriggerLists {
  // Actor indices.
  std::vector<int> npcs;           // 'k'
  std::vector<int> persons;        // 'l'
  std::vector<int> lookAt;         // 'h', 'i', 'j'
  std::vector<int> plainObjects;   // any other letter
  // Animated-object indices.
  std::vector<int> boxes;          // "_CHK..."
  std::vector<int> hiddenThings;   // "_WWW..."
  std::vector<int> doors;          // "_hitdoor..."
  std::vector<int> switches;       // waiting for a switch
  std::vector<int> parts;          // the rest
  // Trigger indices.
  std::vector<int> triggerAreas;   // not "$CHK..."
  std::vector<int> clickAreas;     // "$CHK..." but not "$CHKBody<n>_"
  std::map<int, std::vector<int>> bodyGroups;  // "$CHKBody<n>_..." by n
  std::vector<int> encounterAreas;  // "$FB..." trigger areas, in scene order
};

// Sorts the world's things; hides the hidden things (their node and their world entry).
// Nameless things and actors without a kind letter are left out.
FieldTriggerLists ScanFieldTriggers(SceneWorld& world, std::span<const std::uint8_t> npcTable);

}  // namespace game
