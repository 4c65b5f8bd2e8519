// Stages: the scene-table records the stage changes read, the names they accept and the area
// transitions. The stage operations themselves are the game object's (stages.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

class CMsoulResource;

// The scene record's fields beyond its name (120-byte records of the scene table).
constexpr std::size_t kSceneRecordAreaOffset = 28;        // int16
constexpr std::size_t kSceneRecordFirstEventOffset = 30;  // uint16
constexpr std::size_t kSceneRecordFirstObjectEventOffset = 32;  // uint16

// A stage name from the data, the world map or the console names a file in the scenes'
// directory: no path separators, no "..", at most 63 characters, not empty.
bool IsPlainStageName(std::string_view name);
// The scene file of a stage as the player is told of it: "scenes\a013.SB".
std::string StageScenePath(std::string_view name);
// A plain stage name whose scene file is in the scenes' directory and reads whole: a load of it
// is not refused (SceneData::ReadsWhole).
bool StageSceneLoads(std::string_view name);
// The file the player is told of when a change to stage `name` cannot go ahead (traced): the
// stage's scene when its name is not plain or the file is missing or damaged; the resource's
// file when its scene table, lost in whole or part, lacks the stage (which would have no
// number, area or events, nor be saved where it could be loaded). None when the change can go
// ahead; a name beginning with "map" always can.
std::optional<std::string> RefusedStageFile(const CMsoulResource* resource, const std::string& name);
// A stage name beginning with "map" (any case) opens the world map.
bool StartsWithMap(std::string_view name);
// The area of the scene file's record; 0 when the table lacks it.
int SceneAreaOf(const CMsoulResource& resource, std::string_view sceneFile);
// The name of 0-based table entry `index` with ".SB" appended; empty outside the table.
std::string SceneFileOfEntry(const CMsoulResource& resource, int index);
// The first event and first object event of a 1-based scene; zeros outside the table.
std::array<std::uint16_t, 2> SceneEventBases(const CMsoulResource& resource, int sceneNumber);
// The story reads the stage's record of the scene table (its number, area, events and
// encounters) and the entries its commands and battles name. One the table lacks, counted short
// or cut, is traced ("Scene table: no record of " `what`), and the table's file told once a run,
// as a scene's actor that the NPC table lacks tells it; the game goes on without the record.
void TellSceneTableLacks(const CMsoulResource& resource, const std::string& what);

// The transition stage and cut scene that lead into an area.
struct AreaTransition {
  const char* stage;
  const char* cutScene;
};
AreaTransition AreaTransitionFor(int area, bool prologueRan);

}  // namespace game
